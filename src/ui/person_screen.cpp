#include "ui/person_screen.hpp"

#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "common/compounds.hpp"
#include "common/rendszerhiba.hpp"
#include "common/text.hpp"
#include "employees/sites.hpp"
#include "store/data_dir.hpp"
#include "ui/dbf_model.hpp"
#include "ui/employee_grid.hpp"
#include "ui/formatting.hpp"
#include "ui/person_dependents_tab.hpp"
#include "ui/person_documents_tab.hpp"
#include "ui/person_job_tab.hpp"
#include "ui/person_modifiers_tab.hpp"
#include "ui/person_personal_tab.hpp"

namespace ber::ui {

namespace {

// Sets a flag for a scope.
struct Tiltas {
    bool& f;
    bool regi;
    explicit Tiltas(bool& flag) : f(flag), regi(flag) { f = true; }
    ~Tiltas() { f = regi; }
};

}  // namespace

PersonScreen::PersonScreen(AppState& app, QWidget* parent) : Screen(app, parent) {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* oszto = new QSplitter(Qt::Horizontal);
    oszto->setObjectName("oszto");
    oszto->setChildrenCollapsible(false);
    lay->addWidget(oszto);

    // Every employee, those who have left painted.
    racs_ = new EmployeeGrid(nullptr, EmployeeGrid::Kor::Mindenki);
    racs_->modell()->hatter = [](const store::DbfTable& t, std::uint32_t r) -> std::optional<QColor> {
        if (employees::former_employee(t, r, store::today())) return kKilepettSzin();
        return std::nullopt;
    };
    oszto->addWidget(racs_);
    connect(racs_, &EmployeeGrid::aktualis_valtozott, this, &PersonScreen::sor_valtozott);

    fulek_ = new QTabWidget;
    fulek_->setObjectName("fulek");
    szemelyi_ = new SzemelyiFul(app);
    munkakori_ = new MunkakoriFul(app);
    modositok_ = new ModositoFul(app);
    gyerekek_ = new GyerekFul(app);
    fulek_->addTab(szemelyi_, "Személyi adatok");
    fulek_->addTab(munkakori_, "Munkaköri adatok");
    fulek_->addTab(modositok_, "Bérmódosítók");
    fulek_->addTab(gyerekek_, "Gyerekek");
    dokumentumok_ = new DokumentumFul(app);
    dokumentumok_->setObjectName("dokumentumok");
    fulek_->addTab(dokumentumok_, "Dokumentumok");
    oszto->addWidget(fulek_);
    oszto->setStretchFactor(0, 0);
    oszto->setStretchFactor(1, 1);
    oszto->setSizes({310, 900});

    for (auto* f : adat_fulek()) {
        connect(f, &SzemelyFul::mentes_kert, this, &PersonScreen::mentes);
        connect(f, &SzemelyFul::irt, this, &PersonScreen::irt);
    }
    connect(szemelyi_, &SzemelyiFul::uj_kert, this, &PersonScreen::uj);
    connect(szemelyi_, &SzemelyiFul::torles_kert, this, &PersonScreen::torol);
    connect(munkakori_, &MunkakoriFul::szamolas_kert, this, &PersonScreen::szamol);
    connect(fulek_, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == kModositok) modositok_->modositok_betoltese();
        else if (i == kGyerekek) gyerekek_->gyerekek_betoltese(gyerekek_->pozicio());
        else if (i == kDokumentumok) dokumentumok_->betolt();
    });
    connect(dokumentumok_, &DokumentumFul::irt, this, [this](const QString& esemeny) {
        if (rekord_) emit allapot(nev(*rekord_) + " — " + esemeny);
    });

    // Everything on the tabs changes data; the grid and its search box only
    // choose.
    irasi({szemelyi_, munkakori_, modositok_, gyerekek_});
    for (QWidget* w : dokumentumok_->irasi_elemek()) irasi({w});
}

std::vector<SzemelyFul*> PersonScreen::adat_fulek() const { return {szemelyi_, munkakori_, modositok_, gyerekek_}; }

QTableView* PersonScreen::dolgozok() const { return racs_->tabla(); }

// ---------------------------------------------------------------------------
// Opening and the grid

void PersonScreen::megnyit() {
    // Pick lists that other screens may have changed.
    std::vector<std::string> helyek;
    for (const auto& h : employees::hely_lista(dir(), employees::HelyFajta::Telephely))
        helyek.push_back(trim(h.megnevezes));
    munkakori_->telephelyek(helyek);
    modositok_->katalogus();

    {
        Tiltas t(tiltva_);
        racs_->betolt(&dir());
        racs_->rendez("nev");
        if (racs_->modell()->rowCount() > 0) racs_->tabla()->selectRow(0);
    }
    rekord_ = racs_->aktualis();
    betolt(true);
    irasvedelem();
}

void PersonScreen::elenged() {
    Tiltas t(tiltva_);
    racs_->elenged();
    rekord_.reset();
}

const store::DbfTable* PersonScreen::szemely() const {
    return app_.open() ? app_.ctx->data->table_if_exists(employees::kSzemelyFile) : nullptr;
}

QString PersonScreen::nev(std::size_t rekord) const {
    const store::DbfTable* t = szemely();
    if (!t || rekord >= t->size()) return {};
    return qs(trim(jonev(t->raw_text(rekord, "nev"), static_cast<int>(t->number(rekord, "sorsz")))));
}

bool PersonScreen::iras(const std::function<void()>& f) {
    try {
        f();
        frissites();
        return true;
    } catch (const Refusal& e) {
        frissites();
        msg().warning(e.what());
    } catch (const std::exception& e) {
        frissites();
        msg().error(hiba_szoveg(e));
    }
    return false;
}

void PersonScreen::frissites() {
    if (!app_.open()) return;
    Tiltas t(tiltva_);
    racs_->betolt(&dir());
    kijeloles_visszaallitasa();
}

void PersonScreen::kijeloles_visszaallitasa() {
    Tiltas t(tiltva_);
    if (!(rekord_ && racs_->kivalaszt(static_cast<std::uint32_t>(*rekord_)))) racs_->kijeloles_nelkul();
}

bool PersonScreen::kivalaszt(std::size_t rekord) { return racs_->kivalaszt(static_cast<std::uint32_t>(rekord)); }

void PersonScreen::sor_valtozott() {
    if (tiltva_) return;
    const auto uj = racs_->aktualis();
    if (uj == rekord_) return;
    if (!modositott() || csak_olvasas()) {
        rekord_ = uj;
        betolt(true);
        return;
    }
    // A question now would come in the middle of the grid's own handling of
    // the click or key; it is asked right after.
    if (!kerdes_var_) {
        kerdes_var_ = true;
        QTimer::singleShot(0, this, &PersonScreen::sor_elhagyasa);
    }
}

void PersonScreen::sor_elhagyasa() {
    kerdes_var_ = false;
    const auto uj = racs_->aktualis();
    if (uj == rekord_) return;
    if (!elhagyhato()) {
        // "Mégse", or a refused save: the edited record stays chosen.
        kijeloles_visszaallitasa();
        return;
    }
    rekord_ = uj;
    kijeloles_visszaallitasa();  // a save has reloaded the grid
    betolt(true);
}

// ---------------------------------------------------------------------------
// The employee record

void PersonScreen::betolt(bool elso_ful) {
    const store::DbfTable* t = szemely();
    employees::DolgozoAdatok d;
    if (t && rekord_ && *rekord_ < t->size()) d = employees::load_employee(*t, *rekord_);
    for (auto* f : adat_fulek()) f->mutat(d);
    const std::string adojel = t && rekord_ ? t->text(*rekord_, "adojel") : std::string();
    modositok_->kapcsolat(adojel, t && rekord_ ? static_cast<int>(t->number(*rekord_, "sorsz")) : 0);
    gyerekek_->dolgozo(rekord_);
    // Documents belong to a stored person.
    dokumentumok_->dolgozo(adojel);
    fulek_->setTabEnabled(kDokumentumok, !trim(adojel).empty());
    if (fulek_->currentIndex() == kDokumentumok) dokumentumok_->betolt();
    mutatott_ = gyujt();
    if (elso_ful) fulek_->setCurrentIndex(kSzemelyi);
}

employees::DolgozoAdatok PersonScreen::gyujt() const {
    employees::DolgozoAdatok d;
    for (auto* f : adat_fulek()) f->gyujt(d);
    return d;
}

bool PersonScreen::modositott() const {
    if (!app_.open()) return false;
    for (auto* f : adat_fulek())
        if (elso_hibas(f->ellenorzott())) return true;
    return !(gyujt() == mutatott_);
}

void PersonScreen::elvetes() { betolt(false); }

bool PersonScreen::mentes() {
    if (!app_.open() || csak_olvasas()) return false;
    // A box holding no number or date stops the save there.
    for (auto* f : adat_fulek())
        if (auto* m = elso_hibas(f->ellenorzott())) {
            m->jelez(true);
            fulek_->setCurrentWidget(f);
            m->setFocus();
            return false;
        }
    const auto d = gyujt();
    std::optional<std::size_t> rec = rekord_;
    int n = 0;
    try {
        if (rec) {
            n = employees::employee_save(dir(), *rec, d, msg());
        } else {
            // A new record is written at its first save only.
            const auto [r, s] = employees::employee_add(dir(), d, msg());
            if (s != 0) rec = r;
            n = s;
        }
    } catch (const Refusal& e) {
        // A refused write may have read the tables again: the grid lets go
        // of the old ones before anything is painted.
        frissites();
        msg().warning(e.what());
        visszautasitas_helye(e.field());
        emit allapot((rekord_ ? nev(*rekord_) + " — " : QString()) + "rögzítés elutasítva: " + qs(e.what()));
        return false;
    } catch (const std::exception& e) {
        frissites();
        msg().error(hiba_szoveg(e));
        return false;
    }
    if (n == 0) {  // answered No: nothing written
        frissites();
        return false;
    }
    // Stored, but the declarations would carry another birth date: said once,
    // when the tax id or the birth date was typed (a new record included).
    const bool uj_adat = !rekord_ || d.adojel != mutatott_.adojel || d.szul_datum != mutatott_.szul_datum;
    rekord_ = rec;
    const int ful = fulek_->currentIndex();
    frissites();
    betolt(false);
    fulek_->setCurrentIndex(ful);
    if (uj_adat)
        if (const auto w = employees::szuletesi_datum_elteres(d.adojel, d.szul_datum); !w.empty()) msg().warning(w);
    emit allapot(nev(*rekord_) + " — személyi adatok rögzítve");
    emit rogzitve(*rekord_);
    return true;
}

// Where the user goes to correct the field a refused save named.
void PersonScreen::visszautasitas_helye(const std::string& mezo) {
    for (auto* f : adat_fulek())
        if (QWidget* w = f->mezo(mezo)) {
            fulek_->setCurrentWidget(f);
            // The allowance needs its start: the year's first day is offered.
            if (w == modositok_->kedv_erv() && modositok_->kedv_erv()->text().trimmed().isEmpty())
                modositok_->kedv_erv()->beallit(Date{ctx().ev(), 1, 1});
            w->setFocus();
            return;
        }
}

void PersonScreen::uj() {
    if (!elhagyhato()) return;
    rekord_.reset();
    kijeloles_visszaallitasa();
    betolt(true);
    szemelyi_->elso_mezo()->setFocus();
}

void PersonScreen::torol() {
    if (!rekord_) return;
    const int sor = racs_->tabla()->currentIndex().row();
    const QString kit = nev(*rekord_);
    bool torolve = false;
    if (!iras([&] { torolve = employees::employee_delete(dir(), *rekord_, msg(), ctx().ev_rovid); }) || !torolve)
        return;
    rekord_.reset();
    {
        Tiltas t(tiltva_);
        racs_->betolt(&dir());
        const int n = racs_->modell()->rowCount();
        if (n > 0) {
            const int uj_sor = std::min(std::max(sor, 0), n - 1);
            racs_->tabla()->selectRow(uj_sor);
            rekord_ = racs_->modell()->rekord(uj_sor);
        } else {
            racs_->kijeloles_nelkul();
        }
    }
    betolt(true);
    emit allapot(kit + " — személyi adatok törölve");
}

void PersonScreen::szamol() {
    DatumMezo* szul = szemelyi_->szul_datum();
    DatumMezo* belepes = munkakori_->belepes();
    for (auto* m : {szul, belepes})
        if (!m->jelez(true)) return;
    int napok = 0;
    if (futtat([&] { napok = employees::szabadsag_napok(szul->datum(), belepes->datum(), ctx().ev()); }))
        munkakori_->szabadsag(napok);
}

// A tab wrote the employer's data (a dependent, a standing modifier) or
// tried to: the tables may have been read again, and the claim boxes that
// "Módosítás" stores with a dependent are now the stored ones.
void PersonScreen::irt(const QString& esemeny) {
    frissites();
    if (esemeny.isEmpty()) return;
    if (sender() == gyerekek_) gyerekek_->gyujt(mutatott_);
    if (rekord_) emit allapot(nev(*rekord_) + " — " + esemeny);
}

}  // namespace ber::ui
