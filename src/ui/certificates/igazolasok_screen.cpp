/*
 * Builds one input for each box in the table of certificate boxes, files it in mezok_ under the
 * box's key, and moves values between those inputs and a cert::Igazolas record. adatok() reads the
 * inputs into a record and mutat() writes a record back. szamitas() reads or starts a record, has
 * it computed and shows it; nyomtatas() reads the boxes again and passes them on to be printed.
 * szamolt_ holds the person the boxes were computed for, and printing is refused unless that is
 * the person highlighted in the grid. The constructor has to build all the tabs first, because the
 * other methods look up inputs and pages by key.
 */
#include "ui/certificates/igazolasok_screen.hpp"

#include <QCheckBox>
#include <QPagedPaintDevice>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "certificates/nyomtatvanyok.hpp"
#include "certificates/szamitas.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"
#include "reports/privat_mappa.hpp"
#include "reports/report_files.hpp"
#include "shell/open_employer.hpp"
#include "store/data_dir.hpp"
#include "ui/employee_grid.hpp"
#include "ui/fields.hpp"
#include "ui/formatting.hpp"
#include "ui/printing.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {

namespace {

namespace cert = certificates;
namespace k = certificates::kulcs;
using cert::Ful;
using cert::IgazolasFajta;
using cert::MezoFajta;

// The tab each certificate's tick box shows ("Foglalkoztatási ig." shows
// all of them).
Ful igazolas_fule(IgazolasFajta f) {
    switch (f) {
        case IgazolasFajta::Tartasi: return Ful::Tartasi;
        case IgazolasFajta::Tartozasok: return Ful::Tartozas;
        case IgazolasFajta::Munkanelkuli: return Ful::Munkanelkuli;
        case IgazolasFajta::Jarulekok: return Ful::Jarulekok;
        case IgazolasFajta::Munkaltatoi: return Ful::Munkaltatoi;
        case IgazolasFajta::Foglalkoztatoi: return Ful::Foglalkoztatoi;
    }
    // Reached only by a value that is none of the enumerators above. A new kind of certificate
    // needs its own case, or its tick box would show this tab.
    return Ful::Munkanelkuli;
}

// A caption without its "2. tartozás: " numbering (the group box says it).
QString rovid_felirat(const cert::Mezo& m) {
    // Only the first ": " counts, and the two characters are cut with it: "2. tartozás: X" gives
    // "X". A caption without that pair comes back whole.
    const std::string f = m.felirat;
    const auto p = f.find(": ");
    return qs(p == std::string::npos ? f : f.substr(p + 2));
}

}  // namespace

IgazolasokScreen::IgazolasokScreen(AppState& app, QWidget* parent) : Screen(app, parent) {
    auto* fo = new QVBoxLayout(this);
    fo->setContentsMargins(0, 0, 0, 0);

    auto* felso = new QHBoxLayout;
    racs_ = new EmployeeGrid(nullptr, EmployeeGrid::Kor::Alkalmazottak);
    racs_->setObjectName("dolgozo_racs");
    felso->addWidget(racs_, 3);

    auto* jobb = new QVBoxLayout;
    for (const auto& l : cert::fajtak()) {
        auto* cb = new QCheckBox(qs(l.jelolo));
        cb->setObjectName(QString("jelolo_") + l.kulcs);
        jelolok_[l.fajta] = cb;
        jobb->addWidget(cb);
        // The slot uses fulek_ and lapok_, which are created further down, so no box may be ticked
        // before the constructor is through.
        connect(cb, &QCheckBox::toggled, this, [this] { fulek_frissitese(); });
    }
    jobb->addSpacing(8);
    kepernyore_ = new QCheckBox("Képernyőre");
    kepernyore_->setObjectName("kepernyore");
    kepernyore_->setToolTip("Az igazolások egy PDF-ben a képernyőre, nyomtatás helyett");
    jobb->addWidget(kepernyore_);
    jobb->addStretch(1);
    szamitas_gomb_ = gomb("Számítás", "szamitas");
    nyomtatas_gomb_ = gomb("Nyomtatás", "nyomtatas");
    jobb->addWidget(szamitas_gomb_);
    jobb->addWidget(nyomtatas_gomb_);
    felso->addLayout(jobb, 1);
    fo->addLayout(felso, 2);

    fejlec_ = new QLabel;
    fejlec_->setObjectName("fejlec");
    fo->addWidget(fejlec_);

    fulek_ = new QTabWidget;
    fulek_->setObjectName("fulek");
    for (Ful f : {Ful::Munkanelkuli, Ful::Jarulekok, Ful::Tartozas, Ful::Tartasi, Ful::Munkaltatoi,
                  Ful::Foglalkoztatoi}) {
        // Owned by the screen until the tab widget shows it (and keeps it
        // when it hides it again).
        auto* gorgeto = new QScrollArea(this);
        gorgeto->hide();
        gorgeto->setWidgetResizable(true);
        gorgeto->setFrameShape(QFrame::NoFrame);
        // All six pages are built here, whether or not they are ever shown, because ful_lap() also
        // registers the inputs. adatok() and mutat() go through the boxes of hidden tabs too.
        gorgeto->setWidget(ful_lap(f));
        lapok_[f] = gorgeto;
    }
    fo->addWidget(fulek_, 3);

    connect(racs_, &EmployeeGrid::aktualis_valtozott, this, &IgazolasokScreen::szemely_valtozott);
    connect(szamitas_gomb_, &QPushButton::clicked, this, &IgazolasokScreen::szamitas);
    connect(nyomtatas_gomb_, &QPushButton::clicked, this, &IgazolasokScreen::nyomtatas);
    // The keyboard order follows the screen: search box, table, certificates in the order of
    // fajtak(), then the buttons and the tabs.
    std::vector<QWidget*> sorrend{racs_->kereso(), racs_->tabla()};
    for (const auto& l : cert::fajtak()) sorrend.push_back(jelolok_[l.fajta]);
    sorrend.insert(sorrend.end(), {kepernyore_, szamitas_gomb_, nyomtatas_gomb_, fulek_});
    tab_sorrend(sorrend);
}

// Builds the page of one tab and, through doboz, adds its inputs to mezok_. The page has no parent
// yet; the scroll area that receives it becomes its owner. Keys must differ across all tabs, since
// a repeated key would replace the earlier input in the map.
QWidget* IgazolasokScreen::ful_lap(Ful f) {
    auto* lap = new QWidget;
    lap->setObjectName(QString("ful_%1").arg(static_cast<int>(f)));
    auto* fo = new QVBoxLayout(lap);
    // The input of a box, by its kind, registered under its key.
    auto doboz = [this](const cert::Mezo& m, const QString& cimke) -> QWidget* {
        QWidget* w = nullptr;
        switch (m.fajta) {
            case MezoFajta::Datum: {
                auto* d = new DatumMezo(m.kulcs, cimke);
                d->setToolTip("Dátum törlése : Lenyitás és Backspace .");
                w = d;
                break;
            }
            case MezoFajta::Egesz: w = new SzamMezo(m.kulcs, cimke, SzamMezo::Osszeg, true); break;
            case MezoFajta::Tizedes: w = new SzamMezo(m.kulcs, cimke, SzamMezo::Tizedes); break;
            case MezoFajta::Szoveg: {
                auto* e = new QLineEdit;
                e->setObjectName(m.kulcs);
                w = e;
                break;
            }
            case MezoFajta::Jelolo: {
                auto* c = new QCheckBox(cimke);
                c->setObjectName(m.kulcs);
                w = c;
                break;
            }
        }
        // Dates and numbers are held to about sixteen digits' width; text boxes may stretch, and
        // tick boxes need room for their captions.
        if (m.fajta == MezoFajta::Datum || m.fajta == MezoFajta::Egesz || m.fajta == MezoFajta::Tizedes)
            w->setMaximumWidth(szelesseg(w, "0000000000000000"));
        // Every entry of cert::mezok() must pass through here once: the readers use mezok_.at(),
        // which throws std::out_of_range for a box that was put on no tab.
        mezok_[m.kulcs] = w;
        return w;
    };
    // The key must be in the table, as the result of the lookup is dereferenced at once. The
    // lambda returns a copy of the entry.
    auto mezo = [](const char* kulcs) { return *cert::mezo(kulcs); };
    auto sor = [&](QFormLayout* u, const char* kulcs) {
        const auto m = mezo(kulcs);
        QWidget* w = doboz(m, qs(trim(m.felirat)));
        // A tick box carries its own caption, so it takes the whole row without a label beside it.
        if (m.fajta == MezoFajta::Jelolo)
            u->addRow(w);
        else
            u->addRow(qs(m.felirat), w);
    };
    // Two dates on one line ("Járulékfizetés kezdetze/vége").
    auto par = [&](QFormLayout* u, const QString& cimke, const char* tol, const char* ig) {
        u->addRow(cimke, egy_sorban({doboz(mezo(tol), qs(mezo(tol).felirat)), doboz(mezo(ig), qs(mezo(ig).felirat))}));
    };

    switch (f) {
        case Ful::Munkanelkuli: {
            auto* u = urlap();
            for (const char* kk : {k::NegyedevKezdete, k::NegyedevJarulekalap, k::NegyedevHonapok, k::UtolsoMunkakor})
                sor(u, kk);
            fo->addLayout(u);
            auto* csoport = new QGroupBox("30 napot meghaladó fizetés nélküli szabadságok");
            auto* cu = urlap();
            for (const auto& [tol, ig, ok] : {std::tuple{k::Fnsz1Kezdete, k::Fnsz1Vege, k::Fnsz1Oka},
                                              std::tuple{k::Fnsz2Kezdete, k::Fnsz2Vege, k::Fnsz2Oka}})
                cu->addRow("Kezdete/vége/oka",
                           egy_sorban({doboz(mezo(tol), qs(mezo(tol).felirat)), doboz(mezo(ig), qs(mezo(ig).felirat)),
                                       doboz(mezo(ok), qs(mezo(ok).felirat))},
                                      true));
            csoport->setLayout(cu);
            fo->addWidget(csoport);
            break;
        }
        case Ful::Jarulekok: {
            auto* u = urlap();
            par(u, "Járulékfizetés kezdetze/vége", k::JarulekKezdete, k::JarulekVege);
            for (const char* kk : {k::BiztositasiAlap, k::LevontTb, k::Szocho, k::EllatasKonyv, k::Betegszabadsag,
                                   k::CsaladiSzabadsag, k::ApasagiSzabadsag})
                sor(u, kk);
            fo->addLayout(u);
            auto* megj = new QLabel(
                "* A családi és apasági szabadság nem  tartalmazza  az előző évek ill. más vállalkozásnál igénybe "
                "vett napokat");
            megj->setWordWrap(true);
            fo->addWidget(megj);
            break;
        }
        case Ful::Tartozas:
        case Ful::Tartasi: {
            // Debts and maintenance share one layout and differ only in key prefix, group title
            // and number of groups: three for debts, two for maintenance.
            const bool tartozas = f == Ful::Tartozas;
            auto* sorban = new QHBoxLayout;
            for (int n = 1; n <= (tartozas ? 3 : 2); ++n) {
                auto* csoport = new QGroupBox(QString("%1. %2").arg(n).arg(tartozas ? "tartozás" : "kötelezettség"));
                auto* u = urlap();
                for (const auto& m : cert::mezok()) {
                    // Boxes are sorted into groups by how their key begins: "tartozas2_" selects
                    // those of the second debt. The underscore closes the number, so that
                    // "tartozas1" could not also match a key starting with "tartozas12". A box of
                    // this tab whose number has no group would get no input.
                    const std::string elotag = (tartozas ? "tartozas" : "tartas") + std::to_string(n) + "_";
                    if (m.ful != f || std::string(m.kulcs).rfind(elotag, 0) != 0) continue;
                    u->addRow(rovid_felirat(m), doboz(m, qs(m.felirat)));
                }
                csoport->setLayout(u);
                sorban->addWidget(csoport);
            }
            fo->addLayout(sorban);
            break;
        }
        case Ful::Munkaltatoi: {
            auto* u = urlap();
            par(u, "Munkaviszony kezdete/vége", k::MunkaviszonyKezdete, k::MunkaviszonyVege);
            sor(u, k::LevonandoTartozas);
            sor(u, k::EmeltVegkielegites);
            fo->addLayout(u);
            break;
        }
        case Ful::Foglalkoztatoi: {
            auto* jogelod = new QGroupBox("Jogelőd adatai");
            auto* ju = urlap();
            ju->addRow("Neve:", doboz(mezo(k::JogelodNev), "Jogelőd neve"));
            ju->addRow("Székhelye", doboz(mezo(k::JogelodSzekhely1), "Jogelőd székhelye"));
            ju->addRow("", doboz(mezo(k::JogelodSzekhely2), "Jogelőd székhelye"));
            ju->addRow("Adószáma", doboz(mezo(k::JogelodAdoszam), "Jogelőd adószáma"));
            ju->addRow("Jogviszony",
                       egy_sorban({new QLabel("Év"), doboz(mezo(k::JogelodEv), "Jogviszony: év"), new QLabel("Hónap"),
                                   doboz(mezo(k::JogelodHonap), "Jogviszony: hónap"), new QLabel("Nap"),
                                   doboz(mezo(k::JogelodNap), "Jogviszony: nap")}));
            ju->addRow("Munkaviszony", doboz(mezo(k::JogelodMunkaviszony), "Munkaviszony"));
            jogelod->setLayout(ju);
            fo->addWidget(jogelod);
            auto* jelen = new QGroupBox("Jelenlegi munkaviszony adatai");
            auto* u = urlap();
            // The cast holds only while the table lists this box as a Jelolo. Its partner
            // "Határozatlan" is not in mezok_: it is just the mirror of this one, and only this
            // one is read into the record.
            auto* hatarozott = static_cast<QCheckBox*>(doboz(mezo(k::Hatarozott), "Határozott"));
            hatarozatlan_ = new QCheckBox("Határozatlan");
            hatarozatlan_->setObjectName("hatarozatlan");
            // Exactly one of the two is ticked.
            connect(hatarozott, &QCheckBox::toggled, hatarozatlan_, [this](bool on) {
                // The comparison ends the exchange of signals. Ticking one box unticks the other,
                // whose own signal then finds the first already opposite and does nothing. Both
                // start unticked, until megnyit() ticks "Határozott".
                if (hatarozatlan_->isChecked() == on) hatarozatlan_->setChecked(!on);
            });
            connect(hatarozatlan_, &QCheckBox::toggled, hatarozott, [hatarozott](bool on) {
                if (hatarozott->isChecked() == on) hatarozott->setChecked(!on);
            });
            u->addRow("Tipusa", egy_sorban({hatarozott, hatarozatlan_}));
            for (const char* kk : {k::Jovedelem, k::LevontSzja, k::TavolletiDij, k::CsaladiJarulekKedv,
                                   k::JarulekosHonapok})
                sor(u, kk);
            jelen->setLayout(u);
            fo->addWidget(jelen);
            break;
        }
    }
    fo->addStretch(1);
    return lap;
}

void IgazolasokScreen::elenged() {
    // The employer closes: the figures on the tabs are no longer anyone's
    // to print.
    racs_->elenged();
    // With no person here, nyomtatas() refuses whoever is highlighted until szamitas() has
    // succeeded again.
    szamolt_.reset();
}

void IgazolasokScreen::megnyit() {
    ctx().kepernyo_mod = "igazolasok";
    racs_->betolt(&dir());
    // Only these four are unticked; "Munkaltatoi" and "Foglalkoztatoi" keep the state they had
    // when the screen was last used.
    for (IgazolasFajta f : {IgazolasFajta::Munkanelkuli, IgazolasFajta::Jarulekok, IgazolasFajta::Tartasi,
                            IgazolasFajta::Tartozasok})
        jelolok_[f]->setChecked(false);
    // The unpaid leaves start empty, "Határozott" ticked.
    for (const char* kk : {k::Fnsz1Kezdete, k::Fnsz1Vege, k::Fnsz2Kezdete, k::Fnsz2Vege})
        static_cast<DatumMezo*>(mezok_[kk])->beallit(std::nullopt);
    static_cast<QCheckBox*>(mezok_[k::Hatarozott])->setChecked(true);
    // Called outright because setChecked() emits nothing when the state stays the same, as on a
    // first opening with all boxes unticked.
    fulek_frissitese();
    // Sets the print button and the header line, whether or not loading the grid reported a change
    // of person.
    szemely_valtozott();
    racs_->kereso()->setFocus();
}

// Rebuilds the row of tabs from the tick boxes. The tabs keep the fixed order of the list below,
// not the order of ticking: ticking Tartasi and then Munkanelkuli shows Munkanelkuli first.
void IgazolasokScreen::fulek_frissitese() {
    std::vector<Ful> lathato;
    const bool minden = jelolok_[IgazolasFajta::Foglalkoztatoi]->isChecked();
    for (const auto& l : cert::fajtak())
        if (minden || jelolok_[l.fajta]->isChecked()) lathato.push_back(igazolas_fule(l.fajta));
    // Has to be read before clear(), which leaves no current page. clear() takes the pages out
    // without deleting them, so the pointers in lapok_ stay good and what was typed is kept.
    QWidget* aktualis = fulek_->currentWidget();
    fulek_->clear();
    for (Ful f : {Ful::Munkanelkuli, Ful::Jarulekok, Ful::Tartozas, Ful::Tartasi, Ful::Munkaltatoi,
                  Ful::Foglalkoztatoi})
        if (std::find(lathato.begin(), lathato.end(), f) != lathato.end())
            fulek_->addTab(lapok_[f], cert::ful_felirat(f));
    if (aktualis && fulek_->indexOf(aktualis) >= 0) fulek_->setCurrentWidget(aktualis);
}

// Gives nullopt when no employer is open, the table is absent, no row is highlighted or the tax id
// is blank, so callers need a single check.
std::optional<std::pair<std::string, int>> IgazolasokScreen::szemely() const {
    const auto r = racs_->aktualis();
    const store::DbfTable* sz = app_.ctx ? app_.ctx->data->table_if_exists("szemely.dbf") : nullptr;
    if (!r || !sz) return std::nullopt;
    const std::string a = trim(sz->text(*r, "adojel"));
    if (a.empty()) return std::nullopt;
    // A blank, zero or negative relationship number counts as 1, so the pair compares equal
    // however a first relationship was stored.
    return std::pair{a, std::max(1, int_or_zero(sz->number(*r, "sorsz")))};
}

void IgazolasokScreen::szemely_valtozott() {
    // Entering the grid unticks the certificates that belong to one leaver's
    // own data.
    const auto ki = szemely();
    // Also true before the first computation, when szamolt_ is empty and somebody is highlighted.
    // Two empty optionals compare equal, which is why the button below also asks whether szamolt_
    // has a value.
    if (ki != szamolt_) {
        for (IgazolasFajta f : {IgazolasFajta::Munkanelkuli, IgazolasFajta::Jarulekok, IgazolasFajta::Tartasi,
                                IgazolasFajta::Tartozasok})
            jelolok_[f]->setChecked(false);
    }
    // The figures on the tabs are someone's: printing waits for a
    // computation for the person highlighted.
    nyomtatas_gomb_->setVisible(szamolt_.has_value() && ki == szamolt_);
    // Three cases: nothing computed yet, figures of someone other than the person highlighted, or
    // figures of that very person. The middle one names whose data is still on the tabs.
    if (!szamolt_)
        fejlec_->setText("Válasszon dolgozót, majd „Számítás”.");
    else if (ki != szamolt_)
        fejlec_->setText("A fülek adatai: " + szamolt_nev_ + " — a kiválasztott dolgozóhoz „Számítás” kell.");
    else
        fejlec_->setText("A fülek adatai: " + szamolt_nev_);
}

// Tells whether a person's hand-entered data would be lost. Computed boxes don't count, as
// szamitas() fills them again, and neither do tick boxes, which have a state even when untouched.
bool IgazolasokScreen::van_beirt_adat() const {
    for (const auto& m : cert::mezok()) {
        if (m.szamitott || m.fajta == MezoFajta::Jelolo) continue;
        const QWidget* w = mezok_.at(m.kulcs);
        // Number boxes are line edits as well, so the one cast covers them. Any text but blanks
        // counts, even a typed 0.
        if (const auto* e = qobject_cast<const QLineEdit*>(w); e && !e->text().trimmed().isEmpty()) return true;
    }
    return false;
}

// Reads all boxes and stops at the first one that fails, so the caller gets either a complete
// record or nullopt, never a part of one. The user has been told by then, and callers simply
// return.
std::optional<cert::Igazolas> IgazolasokScreen::adatok() {
    cert::Igazolas a;
    for (const auto& m : cert::mezok()) {
        QWidget* w = mezok_.at(m.kulcs);
        if (auto* e = qobject_cast<EllenorzottMezo*>(w); e && !e->jelez(true)) {
            fulek_->setCurrentWidget(lapok_[m.ful]);
            e->setFocus();
            return std::nullopt;
        }
        std::string ertek;
        // The order of the casts matters: a SzamMezo is also a QLineEdit, and in the last branch
        // its raw text would be taken instead of szoveg().
        if (auto* c = qobject_cast<QCheckBox*>(w))
            ertek = c->isChecked() ? "1" : "0";
        else if (auto* s = qobject_cast<SzamMezo*>(w))
            ertek = s->szoveg();
        else if (auto* d = qobject_cast<DatumMezo*>(w))
            ertek = d->datum() ? d->datum()->display() : "";
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            ertek = e->text().toStdString();
        // The record may still refuse a value that its input accepted. The refusal is shown as a
        // warning and the box gets the focus, as with a box that fails its own check.
        try {
            a.set(m.kulcs, ertek);
        } catch (const Refusal& r) {
            msg().warning(r.what());
            if (lapok_.count(m.ful)) fulek_->setCurrentWidget(lapok_[m.ful]);
            w->setFocus();
            return std::nullopt;
        }
    }
    return a;
}

// The reverse of adatok(), with the casts in the same order. A box counts as ticked only for "1",
// so an empty value unticks it. Setting "Határozott" also moves "Határozatlan" through their
// connection.
void IgazolasokScreen::mutat(const cert::Igazolas& a) {
    for (const auto& m : cert::mezok()) {
        QWidget* w = mezok_.at(m.kulcs);
        const std::string v = a.szoveg(m.kulcs);
        if (auto* c = qobject_cast<QCheckBox*>(w))
            c->setChecked(v == "1");
        else if (auto* s = qobject_cast<SzamMezo*>(w))
            s->beallit(v);
        else if (auto* d = qobject_cast<DatumMezo*>(w))
            d->beallit(a.datum(m.kulcs));
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(qs(v));
    }
}

void IgazolasokScreen::szamitas() {
    const auto ki = szemely();
    if (!ki) {
        msg().warning("Válasszon dolgozót");
        racs_->tabla()->setFocus();
        return;
    }
    // Another person's typed data (debts, maintenance, unpaid leaves) would
    // print on this person's certificates: they go, after asking.
    const bool masik = szamolt_ && *szamolt_ != *ki;
    // Asked only when something typed would be lost. On the first computation szamolt_ is empty,
    // so masik is false and whatever was typed beforehand is kept as input.
    if (masik && van_beirt_adat() &&
        !msg().ask("Számítás", "A fülekre beírt adatok (tartozások, tartási kötelezettségek, fizetés nélküli "
                               "szabadságok, jogelőd) az előző dolgozóéi, és törlődnek. Folytatja?"))
        return;
    // Another person starts from an empty record instead of the boxes, so nothing carries over and
    // a bad box left behind cannot stop the computation.
    std::optional<cert::Igazolas> a = masik ? cert::Igazolas{} : adatok();
    if (!a) return;
    // The one choice carried over to another person. Without it the empty record would untick
    // "Határozott" in mutat().
    if (masik) a->set(k::Hatarozott, static_cast<QCheckBox*>(mezok_[k::Hatarozott])->isChecked() ? "1" : "0");
    // When this fails, the record is dropped: the boxes and szamolt_ stay as they were and still
    // belong together.
    if (!futtat([&] { cert::szamitas(ctx(), ki->first, ki->second, store::today(), *a, msg()); })) return;
    mutat(*a);
    // Set before szemely_valtozott(), which compares it with the highlighted person; the other way
    // round it would untick certificates and leave the print button hidden.
    szamolt_ = ki;
    // Column 0 is read whichever cell is current. The text is stored because the header goes on
    // naming this person after the highlight has moved.
    const QModelIndex i = racs_->tabla()->currentIndex();
    szamolt_nev_ = QString("%1 (%2)").arg(i.siblingAtColumn(0).data().toString(), qs(ki->first));
    szemely_valtozott();
    emit allapot("Igazolások kiszámolva: " + szamolt_nev_);
}

void IgazolasokScreen::nyomtatas() {
    const auto ki = szemely();
    // Checked here as well as by hiding the button, since this method is public and can be called
    // without it.
    if (!ki || ki != szamolt_) {
        msg().warning("A kiválasztott dolgozóhoz előbb „Számítás” kell.");
        return;
    }
    // Collected in the order of fajtak(), whatever the order of ticking.
    std::vector<IgazolasFajta> kert;
    for (const auto& l : cert::fajtak())
        if (jelolok_[l.fajta]->isChecked()) kert.push_back(l.fajta);
    if (kert.empty()) {
        msg().warning("Jelölje be, mely igazolásokat nyomtassa.");
        return;
    }
    // The boxes are read afresh, so corrections made by hand after the computation are what gets
    // printed; nothing is computed again.
    const auto a = adatok();
    if (!a) return;
    futtat([&] {
        shell::load_identity(ctx());
        const auto n = cert::nyomtatas_adatai(ctx(), ki->first, ki->second, *a);
        if (kepernyore_->isChecked()) {
            const auto pdf = reports::elonezet_fajl();
            // The viewer opens only if the PDF was made. The return below leaves just the lambda,
            // skipping the printer.
            if (cert::igazolasok_pdf(n, kert, pdf, msg())) pdf_mutatasa(app_, pdf);
            return;
        }
        // Each certificate a print job under its own title.
        const cert::CimesNyomtatoGyar nyomtato = [this](const std::string& cim) { return nyomtato_gyar(app_, cim)(); };
        // The result is the number of certificates printed; at 0 no status message appears.
        const int db = cert::igazolasok_nyomtatas(n, kert, nyomtato, nyomtato_neve(app_), msg());
        if (db > 0) emit allapot(QString("%1 igazolás nyomtatva").arg(db));
    });
}

}  // namespace ber::ui
