/*
 * Supplies the input widgets of the screens: text boxes that check themselves when left, with
 * variants for dates and numbers, and combo boxes for code lists. A checked box says what is wrong
 * through hiba, where an empty text means valid; jelez shows that message, and rendez tidies the
 * content once it is valid. Number checks and conversions share tiszta, so what is accepted and
 * what is handed on agree. KodLista compares codes by numeric value where it can, both when a code
 * is set by the program and when it is typed.
 */
#include "ui/fields.hpp"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTime>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "common/numbers.hpp"
#include "common/text.hpp"
#include "store/data_dir.hpp"
#include "ui/formatting.hpp"
#include "ui/qt_messenger.hpp"

namespace ber::ui {

// ---------------------------------------------------------------------------
// Checked boxes

EllenorzottMezo::EllenorzottMezo(const char* nev, const QString& megnevezes, QWidget* parent)
    : QLineEdit(parent), megnevezes_(megnevezes) {
    setObjectName(nev);
}

// Returns true when the content is valid. Otherwise it warns and returns false, but with mindig
// false the same wrong text is reported once, so tabbing through a bad box does not repeat the
// message. Becoming valid forgets the reported text, and the same mistake made later is reported
// again.
bool EllenorzottMezo::jelez(bool mindig) {
    const QString h = hiba();
    if (h.isEmpty()) {
        jelzett_.clear();
        return true;
    }
    if (!mindig && jelzett_ == text()) return false;
    // Stored before the message appears, so that losing focus during the message with the same
    // text does not raise a second one.
    jelzett_ = text();
    QtMessenger(window()).warning(ss(h));
    return false;
}

void EllenorzottMezo::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // Leaving for another window or a popup (the calendar) is no leaving.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason || isReadOnly()) return;
    if (jelez(false)) rendez();
}

// Returns the first invalid box in the order given, so callers should list them as they appear on
// screen. Null entries are skipped.
EllenorzottMezo* elso_hibas(const std::vector<EllenorzottMezo*>& mezok) {
    for (auto* m : mezok)
        if (m && !m->ervenyes()) return m;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Dates

namespace {

// A small drop-down arrow in the text colour, as on a combo box.
QIcon nyil_ikon(const QPalette& paletta) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(paletta.color(QPalette::Text));
    g.drawPolygon(QPolygonF({QPointF(4, 6), QPointF(12, 6), QPointF(8, 11)}));
    return QIcon(p);
}

// Backspace in the calendar clears the date and closes it.
class NaptarTorlo : public QObject {
public:
    // The filter is a child of the popup and is destroyed together with it.
    NaptarTorlo(QLineEdit* m, QWidget* popup) : QObject(popup), m_(m), popup_(popup) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Backspace) {
            m_->clear();
            popup_->close();
            // Returning true swallows the key, so the calendar does not handle it as well.
            return true;
        }
        return false;
    }

private:
    QLineEdit* m_;
    QWidget* popup_;
};

}  // namespace

DatumMezo::DatumMezo(const char* nev, const QString& megnevezes, QWidget* parent)
    : EllenorzottMezo(nev, megnevezes, parent) {
    setPlaceholderText("éééé.HH.nn.");
    // Exactly the length of a full date with its closing dot, as in "2024.05.31.".
    setMaxLength(11);
    setToolTip("Dátum törlése : Lenyitás és Backspace .");
    QAction* lenyit = addAction(nyil_ikon(palette()), QLineEdit::TrailingPosition);
    lenyit->setObjectName(QString(nev) + "_naptar");
    lenyit->setToolTip("Naptár");
    connect(lenyit, &QAction::triggered, this, &DatumMezo::naptar);
    const QFontMetrics fm(font());
    setMinimumWidth(fm.horizontalAdvance("0000.00.00.") + 48);
    setMaximumWidth(fm.horizontalAdvance("0000.00.00.") + 64);
}

std::optional<Date> DatumMezo::datum() const { return parse_date(ss(text().trimmed())); }

void DatumMezo::beallit(const std::optional<Date>& d) { setText(ui::datum(d)); }

// An empty box counts as valid; a screen that requires a date has to test for that itself.
QString DatumMezo::hiba() const {
    const QString t = text().trimmed();
    if (t.isEmpty() || datum()) return {};
    return "Hibás dátum: " + megnevezes() + " – „" + t + "” (éééé.HH.nn.)";
}

void DatumMezo::naptar() {
    if (isReadOnly() || !isEnabled()) return;
    // Today's date is really written into the box, so it stays there when the calendar is closed
    // without a choice.
    if (text().trimmed().isEmpty() && mai_nap_lenyitaskor) beallit(store::today());
    auto* popup = new QCalendarWidget(this);
    popup->setObjectName("naptar");
    popup->setWindowFlags(Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setGridVisible(true);
    if (const auto d = datum()) popup->setSelectedDate(QDate(d->year, d->month, d->day));
    auto* szuro = new NaptarTorlo(this, popup);
    popup->installEventFilter(szuro);
    // Key presses go to whichever inner widget of the calendar has the focus, so the filter is put
    // on the children too and not just on the popup.
    for (auto* c : popup->findChildren<QWidget*>()) c->installEventFilter(szuro);
    const auto valasztas = [this, popup](QDate q) {
        beallit(Date{q.year(), q.month(), q.day()});
        popup->close();
    };
    // clicked covers a single mouse click, activated covers Enter and a double click.
    connect(popup, &QCalendarWidget::clicked, this, valasztas);
    connect(popup, &QCalendarWidget::activated, this, valasztas);
    popup->move(mapToGlobal(rect().bottomLeft()));
    popup->show();
    popup->setFocus();
}

// ---------------------------------------------------------------------------
// Numbers

namespace {

// The text without the group separators of an amount (blank, no-break blank).
QString csoportok_nelkul(QString t) {
    // Also removes the narrow no-break blank (U+202F), so "1 234 567" becomes "1234567" whichever
    // of the three separates the groups.
    t.remove(' ').remove(QChar(0x00A0)).remove(QChar(0x202F));
    return t;
}

// The number's text for the engine; nullopt when it is not a number of
// that kind (the sign is judged by the caller).
std::optional<std::string> tiszta(const QString& szoveg, SzamMezo::Fajta fajta) {
    QString t = szoveg.trimmed();
    if (fajta == SzamMezo::Osszeg) t = csoportok_nelkul(t);
    // A decimal comma is turned into a dot before matching, since the pattern knows only the dot.
    if (fajta == SzamMezo::Tizedes) t.replace(',', '.');
    static const QRegularExpression egesz("^-?[0-9]+$");
    // Accepts "12", "12.", ".5" and "-3.5", but not a lone "." or "1.2.3".
    static const QRegularExpression tizedes("^-?([0-9]+([.][0-9]*)?|[.][0-9]+)$");
    const bool jo = (fajta == SzamMezo::Tizedes ? tizedes : egesz).match(t).hasMatch();
    if (!jo) return std::nullopt;
    return ss(t);
}

}  // namespace

// Returns an empty text for a valid or empty box. In a whole-number box "12,5" is told to be whole
// and "abc" is called no number. The negative test looks at the sign alone, so "-0" is refused as
// well where negatives are not allowed.
QString szam_hiba(const QString& szoveg, SzamMezo::Fajta fajta, bool negativ, const QString& megnevezes) {
    const QString t = szoveg.trimmed();
    if (t.isEmpty()) return {};
    const QString fej = "A(z) „" + megnevezes + "” ";
    if (!tiszta(t, fajta)) {
        // A decimal number where a whole one belongs is named as such.
        if (fajta != SzamMezo::Tizedes && tiszta(t, SzamMezo::Tizedes))
            return fej + "mezőbe egész számot kell írni: „" + t + "”.";
        return fej + "mező értéke nem szám: „" + t + "”.";
    }
    if (!negativ && t.startsWith('-')) return fej + "mező értéke nem lehet negatív: „" + t + "”.";
    return {};
}

SzamMezo::SzamMezo(const char* nev, const QString& megnevezes, Fajta fajta, bool negativ, QWidget* parent)
    : EllenorzottMezo(nev, megnevezes, parent), fajta_(fajta), negativ_(negativ) {
    setAlignment(Qt::AlignRight);
    // The blanks between groups count towards the limit: "12 345 678 901" is 14 characters long.
    if (fajta == Osszeg) setMaxLength(14);
}

// Changes how the text is judged from now on; the text already in the box is not reformatted.
void SzamMezo::fajta(Fajta f) { fajta_ = f; }

QString SzamMezo::hiba() const { return szam_hiba(text(), fajta_, negativ_, megnevezes()); }

// No value means either invalid or empty. An empty box passes the check but holds no number, so
// callers who must tell the two apart need ervenyes as well.
std::optional<double> SzamMezo::ertek() const {
    if (!ervenyes()) return std::nullopt;
    const auto t = tiszta(text(), fajta_);
    return t ? parse_number(*t) : std::nullopt;
}

// Gives the cleaned number, for example "1234" for an amount shown as "1 234". Text that is not a
// number comes back as typed, only trimmed, so check validity first where that matters.
std::string SzamMezo::szoveg() const {
    if (text().trimmed().isEmpty()) return {};
    if (const auto t = tiszta(text(), fajta_)) return *t;
    return ss(text().trimmed());
}

void SzamMezo::beallit(const std::string& ertek) {
    setText(qs(ertek));
    rendez();
}

// Only amounts are reformatted. Without a value, because the box is empty or wrong, the text stays
// as it is.
void SzamMezo::rendez() {
    if (fajta_ != Osszeg) return;
    if (const auto v = ertek()) setText(forint(*v));
}

// ---------------------------------------------------------------------------
// Code lists

namespace {

std::optional<long long> szamkod(const std::string& kod) {
    // At most 12 digits are taken as a number, which keeps stoll well within the range of long
    // long. Longer codes and those with other characters are compared as text.
    if (kod.empty() || kod.size() > 12 || kod.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoll(kod);
}

// Leading zeros do not matter between numbers: "08" equals "8". Other codes must be identical, and
// two empty codes do not match.
bool azonos_kod(const std::string& a, const std::string& b) {
    const auto na = szamkod(a), nb = szamkod(b);
    if (na && nb) return *na == *nb;
    return !a.empty() && a == b;
}

}  // namespace

KodLista::KodLista(const char* nev, const std::vector<std::string>& e, QWidget* parent) : QComboBox(parent) {
    setObjectName(nev);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(10);
    elemek(e);
}

// The code ends at the first blank, "-", "*" or "=", so "12 - Text" gives "12". Without any of
// these the whole entry is the code.
std::string KodLista::kod_resze(const QString& elem) {
    const std::string s = trim(ss(elem));
    const auto vege = s.find_first_of(" -*=");
    return s.substr(0, vege);
}

void KodLista::elemek(const std::vector<std::string>& e) {
    std::vector<std::string> rendezett = e;
    // Numbers are ordered by value, so "2" comes before "10", and text codes follow them. The
    // stable sort keeps entries of equal value, such as "08" and "8", in the order given.
    std::stable_sort(rendezett.begin(), rendezett.end(), [](const std::string& a, const std::string& b) {
        const std::string ka = kod_resze(qs(a)), kb = kod_resze(qs(b));
        const auto na = szamkod(ka), nb = szamkod(kb);
        if (na && nb) return *na < *nb;
        if (na || nb) return na.has_value();  // numbers first
        return ka < kb;
    });
    clear();
    for (const auto& s : rendezett) addItem(qs(s));
    // Adding to an empty combo box selects its first entry, so the selection is taken back:
    // nothing is chosen until the user or the program does it.
    setCurrentIndex(-1);
}

std::string KodLista::kod() const { return currentIndex() < 0 ? std::string() : kod_resze(currentText()); }

std::string KodLista::valasztott() const { return currentIndex() < 0 ? std::string() : ss(currentText()); }

// An empty or unknown code clears the selection and returns false, so an earlier choice is not
// left standing for another record. keres, by contrast, keeps the selection when it finds nothing.
bool KodLista::kod_szerint(const std::string& kod) {
    const std::string k = trim(kod);
    for (int i = 0; i < count() && !k.empty(); ++i)
        if (azonos_kod(kod_resze(itemText(i)), k)) {
            setCurrentIndex(i);
            return true;
        }
    setCurrentIndex(-1);
    return false;
}

// An equal code ends the search; otherwise the first code beginning with the typed text is taken.
// With codes 8, 10 and 12, typing "1" goes to 10 and "12" goes to 12.
bool KodLista::keres(const QString& gepelt) {
    const std::string g = ss(gepelt);
    int elso = -1;
    for (int i = 0; i < count(); ++i) {
        const std::string k = kod_resze(itemText(i));
        if (azonos_kod(k, g)) {
            elso = i;
            break;
        }
        if (elso < 0 && starts_with(k, g)) elso = i;
    }
    if (elso < 0) return false;
    setCurrentIndex(elso);
    return true;
}

void KodLista::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text();
    if (t.size() == 1 && t[0].isLetterOrNumber() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const qint64 most = QDateTime::currentMSecsSinceEpoch();
        // Keys pressed within the system's input interval build up one code; after a longer pause
        // a new code begins.
        if (most - utolso_ > QApplication::keyboardInputInterval()) gepelt_.clear();
        utolso_ = most;
        // A code that is no longer in the list starts again with this key.
        if (!keres(gepelt_ + t)) {
            gepelt_.clear();
            if (!keres(t)) return;
        }
        gepelt_ += t;
        return;
    }
    QComboBox::keyPressEvent(e);
}

// ---------------------------------------------------------------------------
// Plain boxes and lists

QLineEdit* szoveg(const char* nev, int hossz) {
    auto* e = new QLineEdit;
    e->setObjectName(nev);
    e->setMaxLength(hossz);
    return e;
}

QLineEdit* szamjegyek(const char* nev, int hossz) {
    auto* e = szoveg(nev, hossz);
    // The validator limits typing to digits and allows an empty box; text set by the program is
    // not checked. The box owns the validator.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
    return e;
}

// Unlike KodLista this keeps the given order, so the index in the box is the index in elemek,
// which valaszt relies on.
QComboBox* lista(const char* nev, const std::vector<std::string>& elemek) {
    auto* c = new QComboBox;
    c->setObjectName(nev);
    for (const auto& s : elemek) c->addItem(qs(s));
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(10);
    c->setCurrentIndex(-1);
    return c;
}

void valaszt(QComboBox* c, std::optional<std::size_t> i) { c->setCurrentIndex(i ? static_cast<int>(*i) : -1); }

std::string valasztott(const QComboBox* c) { return c->currentIndex() < 0 ? std::string() : ss(c->currentText()); }

}  // namespace ber::ui
