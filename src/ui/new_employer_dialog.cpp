/*
 * Builds the form for a new employer and, on "Létrehozás", has shell::create_employer make its
 * directory under workdir_. While the name is typed, konyvtar_nev keeps proposing a folder name
 * from it. letrehozas reads the boxes, refuses a folder name that is not a single name, and closes
 * the dialog only when the creation succeeded. A failed try leaves the dialog open with its text,
 * and letrehozott_ stays empty.
 */
#include "ui/new_employer_dialog.hpp"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/text.hpp"
#include "shell/ini_file.hpp"
#include "shell/workdir.hpp"
#include "ui/qt_messenger.hpp"

namespace ber::ui {

std::string konyvtar_nev(const std::string& nev) {
    // An accented letter takes more than one byte in UTF-8, so it is compared as a string and
    // skipped by its whole length. Only small letters are listed, which is why the name is lowered
    // first.
    static const std::pair<const char*, char> ekezetek[] = {
        {"á", 'a'}, {"é", 'e'}, {"í", 'i'}, {"ó", 'o'}, {"ö", 'o'}, {"ő", 'o'}, {"ú", 'u'}, {"ü", 'u'}, {"ű", 'u'}};
    std::string s = lower_hu(trim(nev)), out;
    for (std::size_t i = 0; i < s.size();) {
        bool done = false;
        for (const auto& [e, a] : ekezetek) {
            const std::string_view ev(e);
            if (s.compare(i, ev.size(), ev) == 0) {
                out += a;
                i += ev.size();
                done = true;
                break;
            }
        }
        if (done) continue;
        const unsigned char ch = static_cast<unsigned char>(s[i]);
        // A byte outside ASCII becomes "_" whatever the C locale says. From "zöld út & fia kft."
        // comes "zold_ut___fia_kft_"; the loops below squeeze and trim it to "zold_ut_fia_kft". A
        // name with nothing usable gives "ceg".
        out += (std::isalnum(ch) && ch < 0x80) ? static_cast<char>(ch) : '_';
        ++i;
    }
    while (out.find("__") != std::string::npos) out.replace(out.find("__"), 2, "_");
    while (!out.empty() && out.back() == '_') out.pop_back();
    while (!out.empty() && out.front() == '_') out.erase(0, 1);
    return out.empty() ? "ceg" : out;
}

NewEmployerDialog::NewEmployerDialog(const std::filesystem::path& workdir, QtMessenger& msg, QWidget* parent)
    : QDialog(parent), workdir_(workdir), msg_(msg) {
    setObjectName("uj_ceg");
    setWindowTitle("Új cég");
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel("A munkakönyvtárban még nincs cég. Adja meg a foglalkoztató adatait:"));
    auto* form = new QFormLayout;
    auto mezo = [&](const char* cimke, const char* nevv) {
        auto* e = new QLineEdit;
        e->setObjectName(nevv);
        form->addRow(cimke, e);
        return e;
    };
    nev = mezo("Cég neve:", "nev");
    adoszam = mezo("Adószám:", "adoszam");
    irsz = mezo("Irányítószám:", "irsz");
    irsz->setMaxLength(4);
    varos = mezo("Város:", "varos");
    kozter_nev = mezo("Közterület neve:", "kozter_nev");
    kozter_jelleg = mezo("Közterület jellege:", "kozter_jelleg");
    hazszam = mezo("Házszám:", "hazszam");
    konyvtar = mezo("Könyvtár:", "konyvtar");
    // textEdited fires for typing only. Each further change of the name replaces the folder name,
    // one corrected by hand included.
    connect(nev, &QLineEdit::textEdited, this, [this](const QString& t) { konyvtar->setText(qs(konyvtar_nev(ss(t)))); });
    lay->addLayout(form);
    auto* gombok = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    gombok->button(QDialogButtonBox::Ok)->setText("Létrehozás");
    gombok->button(QDialogButtonBox::Cancel)->setText("Mégse");
    connect(gombok, &QDialogButtonBox::accepted, this, &NewEmployerDialog::letrehozas);
    connect(gombok, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(gombok);
}

void NewEmployerDialog::letrehozas() {
    shell::NewEmployer e;
    e.nev = ss(nev->text().trimmed());
    e.adoszam = ss(adoszam->text().trimmed());
    e.ir_szam = ss(irsz->text().trimmed());
    e.varos = ss(varos->text().trimmed());
    e.kozter_nev = ss(kozter_nev->text().trimmed());
    e.kozter_jelleg = ss(kozter_jelleg->text().trimmed());
    e.hazszam = ss(hazszam->text().trimmed());
    const std::string dir = ss(konyvtar->text().trimmed());
    // A separator would lead to another level, and "." and ".." mean the working directory itself
    // and its parent.
    if (dir.empty() || dir.find('/') != std::string::npos || dir.find('\\') != std::string::npos || dir == "." ||
        dir == "..") {
        msg_.warning("Hibás könyvtárnév: egyetlen mappa nevét adja meg.");
        return;
    }
    try {
        // Set before accept(), so the caller finds the path once the dialog has closed. An
        // exception skips both steps.
        letrehozott_ = shell::create_employer(workdir_, dir, e);
        accept();
    } catch (const Refusal& r) {
        msg_.warning(r.what());
    } catch (const std::exception& x) {
        msg_.error(x.what());
    }
}

}  // namespace ber::ui
