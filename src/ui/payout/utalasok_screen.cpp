/*
 * Shows one month's transfers in an editable grid and sends them to a PDF, a printer or a bank
 * file. betolt() must run first: it stores the month and fills sorok_, the list the grid is drawn
 * from. Edits travel back through szerkesztve() into sorok_, and a changed amount has its group
 * recalculated and the grid redrawn. The PDF and the printout take their rows from sorok_, while
 * the bank file is requested by month, with a date and a character set option.
 */
#include "ui/payout/utalasok_screen.hpp"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/text.hpp"
#include "reports/bankfajl.hpp"
#include "reports/kifizetes_rajz.hpp"
#include "reports/privat_mappa.hpp"
#include "reports/report_files.hpp"
#include "shell/open_employer.hpp"
#include "store/data_dir.hpp"
#include "store/file_io.hpp"
#include "ui/formatting.hpp"
#include "ui/printing.hpp"
#include "ui/widgets.hpp"

namespace ber::ui {

namespace {

// These are column indexes: the header labels and the text array in tabla_feltoltes() must keep
// the same order.
enum Oszlop { Jel = 0, Megnevezes = 1, Szamla = 2, Osszeg = 3 };

// Typing in the account and amount columns: digits and "-" only.
class SzamDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The standard editor is kept and just given a validator, owned by the editor and destroyed
    // with it. The pattern also accepts empty text, so a cell can be cleared. An editor that is
    // not a line edit is returned unchanged.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        QWidget* w = QStyledItemDelegate::createEditor(parent, o, i);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9-]*"), e));
        return w;
    }
};

const QColor kOsszesenSzin(0x00, 0xFF, 0xFF);  // aqua

}  // namespace

UtalasokScreen::UtalasokScreen(AppState& app, QWidget* parent) : Screen(app, parent) {
    auto* fo = new QVBoxLayout(this);
    fo->setContentsMargins(0, 0, 0, 0);
    tabla_ = new QTableWidget(0, 4);
    tabla_->setObjectName("utalasok");
    tabla_->setHorizontalHeaderLabels({"", "Megnevezés", "Számlaszám", "Összeg"});
    tabla_->verticalHeader()->setVisible(false);
    tabla_->horizontalHeader()->setSectionResizeMode(Megnevezes, QHeaderView::Stretch);
    tabla_->setColumnWidth(Jel, tabla_->fontMetrics().horizontalAdvance("ÖÖ"));
    // The sample text is the longest account form, three groups of eight digits, with a little
    // room to spare; measuring it makes the column follow the font.
    tabla_->setColumnWidth(Szamla, tabla_->fontMetrics().horizontalAdvance("00000000-00000000-00000000-  "));
    tabla_->setColumnWidth(Osszeg, tabla_->fontMetrics().horizontalAdvance("000 000 000 000"));
    // The view does not take ownership of a delegate, so the table is given as its parent to have
    // it deleted in time.
    tabla_->setItemDelegateForColumn(Szamla, new SzamDelegate(tabla_));
    tabla_->setItemDelegateForColumn(Osszeg, new SzamDelegate(tabla_));
    sormagassag(tabla_);
    fo->addWidget(tabla_, 1);
    auto* kepernyore = gomb("Képernyőre", "kepernyore");
    auto* nyomtat = gomb("Nyomtatás", "nyomtatas");
    auto* bank = gomb("Bankfájl…", "bankfajl");
    bank->setToolTip("A dolgozóknak átutalandó nettó bérek csoportos átutalási fájlja (ISO 20022, IBAN)");
    latin_ = new QCheckBox("Ékezetek nélkül");
    latin_->setObjectName("latin");
    latin_->setToolTip("A bankfájlba a nevek és a közlemények az ISO 20022 alap latin betűivel kerülnek "
                       "(á→a, ő→o, ű→u); egyes bankok csak ezeket fogadják el. Enélkül ékezetesen (UTF-8).");
    auto* kilepes = gomb("Kilépés", "kilepes");
    auto* gombok = gombsor({kepernyore, nyomtat, bank}, {kilepes});
    gombok->insertWidget(3, latin_);
    fo->addLayout(gombok);
    tab_sorrend({tabla_, kepernyore, nyomtat, bank, latin_, kilepes});

    // cellChanged also fires when the program puts items in the table, not just after typing;
    // toltes_ tells the two apart.
    connect(tabla_, &QTableWidget::cellChanged, this, &UtalasokScreen::szerkesztve);
    connect(kepernyore, &QPushButton::clicked, this, &UtalasokScreen::kepernyore);
    connect(nyomtat, &QPushButton::clicked, this, &UtalasokScreen::nyomtatas);
    connect(bank, &QPushButton::clicked, this, &UtalasokScreen::bankfajl);
    connect(kilepes, &QPushButton::clicked, this, &Screen::bezar);
}

// Loading replaces sorok_, so amounts and accounts typed earlier are gone. honap_ is kept for the
// later printing and bank file calls.
void UtalasokScreen::betolt(int honap) {
    honap_ = honap;
    sorok_ = reports::utalas_csoportok(reports::utalasok(ctx(), honap));
    tabla_feltoltes();
}

// Redraws the whole table from sorok_. toltes_ is raised around the loop because each setItem()
// would otherwise call szerkesztve(), which writes to sorok_ and calls this method again.
void UtalasokScreen::tabla_feltoltes() {
    toltes_ = true;
    tabla_->setRowCount(static_cast<int>(sorok_.size()));
    for (int r = 0; r < static_cast<int>(sorok_.size()); ++r) {
        const auto& s = sorok_[static_cast<std::size_t>(r)];
        // The amount is written as a plain whole number without grouping spaces, so the text still
        // fits the editor's digits and "-" pattern when the cell is opened.
        const QString szovegek[] = {s.osszesen ? "Ö" : "", qs(s.megnevezes), qs(s.szamla),
                                    QString::number(static_cast<qlonglong>(s.osszeg))};
        for (int c = 0; c < 4; ++c) {
            auto* it = new QTableWidgetItem(szovegek[c]);
            // The mark and the name come from the data and are locked; accounts and amounts keep
            // the default editable flag.
            if (c == Jel || c == Megnevezes) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            if (c == Osszeg) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (s.osszesen && c >= Megnevezes) it->setBackground(kOsszesenSzin);
            // The table takes ownership of the item and deletes the one that was in the cell.
            tabla_->setItem(r, c, it);
        }
    }
    toltes_ = false;
}

// Copies a typed cell into the row with the same index in sorok_. An account is stored and nothing
// else changes; an amount is rounded, its group recalculated and the table redrawn, so the cell
// then shows the stored value and not the typed text.
void UtalasokScreen::szerkesztve(int sor, int oszlop) {
    if (toltes_ || sor < 0 || sor >= static_cast<int>(sorok_.size())) return;
    auto& s = sorok_[static_cast<std::size_t>(sor)];
    const std::string szoveg = trim(tabla_->item(sor, oszlop)->text().toStdString());
    if (oszlop == Szamla) s.szamla = szoveg;
    if (oszlop != Osszeg) return;
    s.osszeg = rnd_forint(number_or_zero(szoveg));
    // s refers into sorok_ and is read again for the status line, so this call has to leave the
    // rows where they are.
    reports::csoport_ujraszamolas(sorok_, static_cast<std::size_t>(sor));
    tabla_feltoltes();
    emit allapot("Utalás módosítva: " + qs(s.megnevezes));
}

void UtalasokScreen::kepernyore() {
    futtat([&] {
        shell::load_identity(ctx());
        const auto pdf = reports::elonezet_fajl();
        // The rows are passed from sorok_ and not collected again, so the PDF carries the edits
        // made in the grid.
        if (reports::utalasok_pdf(ctx(), honap_, sorok_, pdf, msg())) pdf_mutatasa(app_, pdf);
    });
}

void UtalasokScreen::nyomtatas() {
    futtat([&] {
        shell::load_identity(ctx());
        if (reports::utalasok_nyomtatas(ctx(), honap_, sorok_, nyomtato_gyar(app_, reports::kUtalasokMunkaCim),
                                        nyomtato_neve(app_), msg()))
            emit allapot("Utalások kinyomtatva");
    });
}

// Asks for the date first and the file name second; cancelling either one, or a date that cannot
// be parsed, ends the method before anything is written.
void UtalasokScreen::bankfajl() {
    bool ok = false;
    const Date javaslat = store::today();
    const QString nap = QInputDialog::getText(this, "Bankfájl", "Az átutalás teljesítési napja (éééé.hh.nn.):",
                                              QLineEdit::Normal, qs(javaslat.display()), &ok);
    if (!ok) return;
    const auto d = parse_date(nap.toStdString());
    if (!d) {
        msg().warning("Hibás dátum: „" + nap.toStdString() + "” (éééé.hh.nn.)");
        return;
    }
    // The month is padded to two digits so that file names sort by time: year 2024 and month 3
    // suggest utalas_2024_03.xml in the working directory.
    const QString nev = QFileDialog::getSaveFileName(
        this, "Bankfájl mentése",
        qs((app_.workdir / ("utalas_" + std::to_string(ctx().ev()) + "_" + std::string(honap_ < 10 ? "0" : "") +
                            std::to_string(honap_) + ".xml"))
               .string()),
        "ISO 20022 átutalási fájl (*.xml)");
    if (nev.isEmpty()) return;
    futtat([&] {
        reports::BankFajlKeres keres;
        keres.teljesites = *d;
        keres.latin = latin_->isChecked();
        // toStdString() gives UTF-8, so the path is built with u8path; a plain path constructor
        // could misread accented letters on Windows.
        const auto r = reports::bankfajl_irasa(ctx(), honap_, keres, std::filesystem::u8path(nev.toStdString()),
                                               store::today(), msg());
        if (!r) {
            emit allapot("A bankfájl nem készült el.");
            return;
        }
        const std::string uzenet = "Bankfájl elkészült: " + nev.toStdString() + " (" + std::to_string(r->darab) +
                                   " átutalás, összesen " + forint_tagolt(r->osszeg) + " Ft)";
        msg().info(uzenet);
        emit allapot(qs(uzenet));
    });
}

}  // namespace ber::ui
