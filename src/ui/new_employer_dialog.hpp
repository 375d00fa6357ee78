#pragma once
// A new employer at the first start (or when the working directory holds
// none): name, tax number (checked), address; the employer's directory is
// made from the name.
#include <QDialog>
#include <filesystem>
#include <optional>

class QLineEdit;

namespace ber::ui {

class QtMessenger;

class NewEmployerDialog : public QDialog {
    Q_OBJECT
public:
    NewEmployerDialog(const std::filesystem::path& workdir, QtMessenger& msg, QWidget* parent = nullptr);
    // The directory of the employer created (after "Létrehozás").
    const std::optional<std::filesystem::path>& letrehozott() const { return letrehozott_; }

    QLineEdit *nev, *adoszam, *irsz, *varos, *kozter_nev, *kozter_jelleg, *hazszam, *konyvtar;

private:
    void letrehozas();
    std::filesystem::path workdir_;
    QtMessenger& msg_;
    std::optional<std::filesystem::path> letrehozott_;
};

// A folder name from an employer name: letters and digits without accents,
// others as "_" ("Minta Kft." -> "minta_kft").
std::string konyvtar_nev(const std::string& nev);

}  // namespace ber::ui
