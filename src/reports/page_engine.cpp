#include "reports/page_engine.hpp"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <cstdlib>
#include <mutex>

#include "common/numbers.hpp"
#include "common/text.hpp"

namespace ber::reports {

namespace {

// The metric twins of the names the printouts ask for, so that a machine
// without the Windows fonts lays out the pages the same way.
void betu_helyettesitesek() {
    static std::once_flag once;
    std::call_once(once, [] {
        QFont::insertSubstitution(QString::fromUtf8(kArial), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QString::fromUtf8(kCourierNew), QStringLiteral("Liberation Mono"));
    });
}

char* g_argv0 = const_cast<char*>("ber");
int g_argc = 1;

}  // namespace

GuiAlkalmazas::GuiAlkalmazas() {
    if (QGuiApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    app_ = std::make_unique<QGuiApplication>(g_argc, &g_argv0);
}

GuiAlkalmazas::~GuiAlkalmazas() = default;

Vaszon::~Vaszon() = default;

int Vaszon::kerekit(double v) { return static_cast<int>(Rnd(v)); }

void Vaszon::kezd(QPaintDevice& dev, const std::string& hiba) {
    betu_helyettesitesek();
    if (!p_.begin(&dev)) throw VaszonHiba(hiba);
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
    p_.setPen(Qt::black);
    oldalak_ = 1;
    font_ = QFont(QString::fromUtf8(kArial));
    font_.setPointSizeF(10);
    alkalmaz();
}

void Vaszon::alkalmaz() {
    p_.setFont(font_);
    ascent_ = p_.fontMetrics().ascent();
    szelessegek_.clear();  // widths belong to the font
}

void Vaszon::betu(const char* nev, double pont, bool felkover) {
    font_.setFamily(QString::fromUtf8(nev));
    font_.setPointSizeF(pont);
    font_.setBold(felkover);
    alkalmaz();
}

void Vaszon::meret(double pont) {
    font_.setPointSizeF(pont);
    alkalmaz();
}

void Vaszon::felkover(bool on) {
    font_.setBold(on);
    alkalmaz();
}

void Vaszon::dolt(bool on) {
    font_.setItalic(on);
    alkalmaz();
}

void Vaszon::alahuzott(bool on) {
    font_.setUnderline(on);
    alkalmaz();
}

void Vaszon::font(const QFont& f) {
    font_ = f;
    alkalmaz();
}

void Vaszon::szoveg(int x, int y, const std::string& text, Igazitas ig) {
    int left = x;
    if (ig != Igazitas::Bal) {
        const int w = szelesseg(text);
        left = ig == Igazitas::Kozep ? x - w / 2 : x - w;
    }
    p_.drawText(QPoint(left, y + ascent_), QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

int Vaszon::szelesseg(const std::string& text) const {
    // Columns of figures repeat the same texts ("0", the headings) on every
    // page: each is measured once per font.
    if (const auto it = szelessegek_.find(text); it != szelessegek_.end()) return it->second;
    const int w =
        p_.fontMetrics().horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    if (szelessegek_.size() < 4096) szelessegek_.emplace(text, w);
    return w;
}

int Vaszon::sormagassag() const { return p_.fontMetrics().height(); }

std::string Vaszon::elfer(const std::string& text, int max) const {
    if (szelesseg(text) <= max) return text;
    std::u32string cps = utf8_decode(text);
    while (!cps.empty()) {
        cps.pop_back();
        const std::string t = trim_right(utf8_encode(cps)) + "…";
        if (szelesseg(t) <= max) return t;
    }
    return {};
}

void Vaszon::vonal(int x1, int y1, int x2, int y2) { p_.drawLine(x1, y1, x2, y2); }

void Vaszon::kitolt(int x1, int y1, int x2, int y2, const QColor& szin) {
    p_.fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)), szin);
}

void Vaszon::kep(const QImage& kep, int x, int y, int w, int h) {
    p_.drawImage(QRect(x, y, w, h), kep);
}

// ---- A paged device handed in ----------------------------------------------

EszkozVaszon::EszkozVaszon(QPagedPaintDevice& dev, const std::string& hiba_szoveg) : dev_(dev) {
    kezd(dev_, hiba_szoveg);
    meretek(dev_.width(), dev_.height());
}

EszkozVaszon::~EszkozVaszon() {
    if (p_.isActive()) p_.end();
}

void EszkozVaszon::uj_oldal() {
    dev_.newPage();
    ++oldalak_;
}

bool EszkozVaszon::befejez() { return !p_.isActive() || p_.end(); }

// ---- A4 PDF -----------------------------------------------------------------

PdfVaszon::PdfVaszon(const std::filesystem::path& fajl, const std::string& cim, bool fekvo) {
    writer_ = std::make_unique<QPdfWriter>(QString::fromStdString(fajl.string()));
    beallit(fajl, cim, fekvo);
}

PdfVaszon::PdfVaszon(QIODevice& cel, const std::filesystem::path& fajl, const std::string& cim, bool fekvo) {
    writer_ = std::make_unique<QPdfWriter>(&cel);
    beallit(fajl, cim, fekvo);
}

void PdfVaszon::beallit(const std::filesystem::path& fajl, const std::string& cim, bool fekvo) {
    writer_->setResolution(72);
    writer_->setTitle(QString::fromUtf8(cim.c_str()));
    writer_->setCreator(QStringLiteral("ber"));
    writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                       fekvo ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                       QPageLayout::Point));
    kezd(*writer_, "A PDF fájl nem írható: " + fajl.string());
    // The page in points, as the document's default page size.
    meretek(fekvo ? 842 : 595, fekvo ? 595 : 842);
}

PdfVaszon::~PdfVaszon() {
    if (p_.isActive()) p_.end();
}

void PdfVaszon::uj_oldal() {
    writer_->newPage();
    ++oldalak_;
}

bool PdfVaszon::befejez() { return !p_.isActive() || p_.end(); }

// ---- Page images ------------------------------------------------------------

KepVaszon::KepVaszon(double dpi, bool fekvo) : dpi_(dpi), fekvo_(fekvo) {
    oldal();
    kezd(kepek_.back(), "A kép nem rajzolható.");
    meretek(kepek_.back().width(), kepek_.back().height());
}

KepVaszon::~KepVaszon() {
    if (p_.isActive()) p_.end();
}

void KepVaszon::oldal() {
    const double w = (fekvo_ ? 842 : 595) * dpi_ / 72, h = (fekvo_ ? 595 : 842) * dpi_ / 72;
    QImage img(static_cast<int>(Rnd(w)), static_cast<int>(Rnd(h)), QImage::Format_RGB32);
    const int dpm = static_cast<int>(Rnd(dpi_ / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    kepek_.push_back(std::move(img));
}

void KepVaszon::uj_oldal() {
    const QFont f = font();
    p_.end();
    oldal();
    kezd(kepek_.back(), "A kép nem rajzolható.");
    oldalak_ = static_cast<int>(kepek_.size());
    Vaszon::font(f);
}

bool KepVaszon::befejez() { return !p_.isActive() || p_.end(); }

// ---- Common blocks ----------------------------------------------------------

void Cegnev(Vaszon& v, int y, int x, const CegAdatok& ceg) {
    v.meret(10);
    const int c = Vaszon::kerekit(v.H() / 57.0);
    v.szoveg(x, y, ceg.ceg_nev);
    v.szoveg(x, y + c, ceg.ceg_cim1);
    v.szoveg(x, y + 2 * c, ceg.ceg_cim2);
    v.szoveg(x, y + 3 * c, "Adósz.: " + ceg.ceg_adoszam);
}

void Alairas(Vaszon& v, int y, const std::vector<std::string>& cimkek, const CegAdatok& ceg) {
    static const std::string k27(27, '.'), k19(19, '.');
    const double W = v.W(), H = v.H();
    const int c = Vaszon::kerekit(H / 58);
    const int bal = Vaszon::kerekit(W / 11.7);
    const std::string hely_datum = ceg.lista_helyseg + ", " + ceg.datum.display();
    auto vonal = [&](const std::string& pontok, double x, int yy, const std::string& cimke) {
        const int cx = Vaszon::kerekit(x);
        v.szoveg(cx, yy, pontok, Igazitas::Kozep);
        v.szoveg(cx, yy + c, cimke, Igazitas::Kozep);
    };
    const std::size_t n = cimkek.size();
    if (n == 0) return;
    if (n == 1) {
        vonal(k27, W / 1.46, y, cimkek[0]);
        v.szoveg(bal, y, hely_datum);
    } else if (n == 2) {
        vonal(k27, W / 3.9, y, cimkek[0]);
        vonal(k27, W / 1.5, y, cimkek[1]);
        v.szoveg(bal, y + 3 * c, hely_datum);
    } else {
        vonal(k19, W / 4.7, y, cimkek[0]);
        vonal(k19, W / 1.9, y, cimkek[1]);
        vonal(k19, W / 1.24, y, cimkek[2]);
        if (n == 3) {
            v.szoveg(bal, y + 3 * c, hely_datum);
        } else {
            v.szoveg(bal, y + 3 * c, cimkek[3]);
            v.szoveg(Vaszon::kerekit(W / 1.24), y + 3 * c, k19, Igazitas::Kozep);
            v.szoveg(bal, y + 5 * c, hely_datum);
        }
    }
}

}  // namespace ber::reports
