/*
 * Offers the twelve months and makes one kind of monthly printout, fixed by the Fajta given at
 * construction. start() reads the chosen month and then takes one of three paths: filling the
 * transfers grid and signalling utalasok_kesz(), printing, or showing a preview PDF. Successful
 * printouts are noted in the second list, which megnyit() empties together with the month choice.
 */
#include "ui/payout/havi_nyomtatvany_screen.hpp"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "reports/karton.hpp"
#include "reports/kifizetes_rajz.hpp"
#include "reports/privat_mappa.hpp"
#include "reports/report_files.hpp"
#include "shell/open_employer.hpp"
#include "ui/formatting.hpp"
#include "ui/payout/utalasok_screen.hpp"
#include "ui/printing.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {

HaviNyomtatvanyScreen::HaviNyomtatvanyScreen(AppState& app, Fajta fajta, UtalasokScreen* utalasok, QWidget* parent)
    : Screen(app, parent), fajta_(fajta), utalasok_(utalasok) {
    auto* fo = new QHBoxLayout(this);
    fo->setContentsMargins(0, 0, 0, 0);
    auto* racs = new QGridLayout;
    racs->addWidget(new QLabel("Hónap"), 0, 0);
    racs->addWidget(new QLabel("Elkészült"), 0, 1);
    honapok_ = new QListWidget;
    honapok_->setObjectName("honapok");
    // The column is twice as wide as "Szeptember" in the list's own font, so it follows the font
    // size instead of a fixed pixel count.
    honapok_->setFixedWidth(honapok_->fontMetrics().horizontalAdvance("Szeptember") * 2);
    racs->addWidget(honapok_, 1, 0);
    kesz_lista_ = new QListWidget;
    kesz_lista_->setObjectName("elkeszult");
    kesz_lista_->setFixedWidth(kesz_lista_->fontMetrics().horizontalAdvance("Szeptember") * 2);
    // This list is a log of finished months, not an input, so it is kept out of keyboard focus and
    // out of the tab order below.
    kesz_lista_->setFocusPolicy(Qt::NoFocus);
    racs->addWidget(kesz_lista_, 1, 1);
    racs->setRowStretch(1, 1);
    nyomtatas_ = new QCheckBox("Nyomtatás");
    nyomtatas_->setObjectName("nyomtatas");
    start_ = gomb("Start", "start");
    racs->addWidget(nyomtatas_, 2, 0);
    racs->addWidget(start_, 2, 1, Qt::AlignRight);
    fo->addLayout(racs);
    fo->addStretch(1);
    sormagassag(honapok_);
    sormagassag(kesz_lista_);
    tab_sorrend({honapok_, nyomtatas_, start_});
    // The transfers go to their grid first: it has its own print buttons.
    nyomtatas_->setVisible(fajta_ != Fajta::Utalasok);
    // Months go in from 1 to 12, so row 0 is month 1. start() relies on this when it computes the
    // month as row + 1.
    for (int m = 1; m <= 12; ++m) honapok_->addItem(qs(Honapnev(m)));
    connect(start_, &QPushButton::clicked, this, &HaviNyomtatvanyScreen::start);
    // A double click on a month does the same as choosing it and pressing "Start".
    connect(honapok_, &QListWidget::itemDoubleClicked, this, &HaviNyomtatvanyScreen::start);
}

QString HaviNyomtatvanyScreen::cim() const {
    switch (fajta_) {
        case Fajta::FizetesiJegyzek: return "Fizetési jegyzék";
        case Fajta::Utalasok: return "Utalások hónapja";
        case Fajta::Cimletezo: return "Címletező";
        case Fajta::HaviOsszesito: return "Havi összesítő";
    }
    return {};
}

void HaviNyomtatvanyScreen::megnyit() {
    // The entries must stay in the order of the Fajta enumerators, because the enum value is the
    // index: HaviOsszesito is 3 and picks "havi_osszesito". A new kind needs an entry here as well
    // as a case in cim() and start().
    static constexpr const char* kModok[] = {"fizetesi_jegyzek", "utalasok", "cimletezo", "havi_osszesito"};
    ctx().kepernyo_mod = kModok[static_cast<int>(fajta_)];
    honapok_->setCurrentRow(-1);
    kesz_lista_->clear();
    honapok_->setFocus();
}

void HaviNyomtatvanyScreen::start() {
    // With no row chosen currentRow() is -1, which gives 0 and leads to the warning; row 8 gives
    // 9, September.
    const int honap = honapok_->currentRow() + 1;
    if (honap < 1) {
        msg().warning("Válassszon hónapot");
        honapok_->setFocus();
        return;
    }
    // The box is hidden for the transfers, so its tick counts just while it can be seen.
    const bool nyomtato = nyomtatas_->isChecked() && nyomtatas_->isVisible();
    futtat([&] {
        shell::load_identity(ctx());
        if (fajta_ == Fajta::Utalasok) {
            // The pointer defaults to null in the constructor; an instance made without the
            // transfers screen does nothing here.
            if (!utalasok_) return;
            // The grid is filled before the signal goes out, so whoever reacts to utalasok_kesz()
            // finds the month's rows already in place.
            utalasok_->betolt(honap);
            emit utalasok_kesz();
            return;
        }
        bool ok = false;
        if (nyomtato) {
            switch (fajta_) {
                case Fajta::FizetesiJegyzek:
                    ok = reports::fizetesi_jegyzek_nyomtatas(
                        ctx(), honap, nyomtato_gyar(app_, reports::kFizetesiJegyzekMunkaCim), nyomtato_neve(app_), msg());
                    break;
                case Fajta::Cimletezo:
                    ok = reports::cimletezo_nyomtatas(ctx(), honap, nyomtato_gyar(app_, reports::kCimletezoMunkaCim),
                                                      nyomtato_neve(app_), msg());
                    break;
                // The transfers have returned above, so the default branch stands for
                // HaviOsszesito, here and in the PDF switch below.
                default:
                    ok = reports::havi_osszesito_nyomtatas(
                        ctx(), honap, nyomtato_gyar(app_, reports::kBerkartonMunkaCim), nyomtato_neve(app_), msg());
            }
        } else {
            const auto pdf = reports::elonezet_fajl();
            switch (fajta_) {
                case Fajta::FizetesiJegyzek: ok = reports::fizetesi_jegyzek_pdf(ctx(), honap, pdf, msg()); break;
                case Fajta::Cimletezo: ok = reports::cimletezo_pdf(ctx(), honap, pdf, msg()); break;
                default: ok = reports::havi_osszesito_pdf(ctx(), honap, pdf, msg());
            }
            if (ok) pdf_mutatasa(app_, pdf);
        }
        if (ok) {
            // A line is added for each successful run, so a month made twice is listed twice until
            // the screen is opened again.
            kesz_lista_->addItem(qs(Honapnev(honap)));
            emit allapot(cim() + ": " + qs(Honapnev(honap)) + (nyomtato ? " kinyomtatva" : " megnyitva"));
        }
    });
}

}  // namespace ber::ui
