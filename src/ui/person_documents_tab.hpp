#pragma once
// The tab "Dokumentumok" of the screen "Személyi adatok": the person's
// scanned or filed documents, filtered by the four type boxes; "Dokumentum
// beolvasása" from a scanner, "Fájlból…" from a picture or PDF, "Dokumentum
// törlése", and a double click (or "Megnyitás") shows the document.
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "employees/dokumentumok.hpp"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ber::ui {

struct AppState;

class DokumentumFul : public QWidget {
    Q_OBJECT
public:
    explicit DokumentumFul(AppState& app, QWidget* parent = nullptr);

    // The person whose documents are shown (empty: none, the tab is idle).
    void dolgozo(const std::string& adojel);
    // The list read again from doku.dbf, every type shown.
    void betolt();
    // The controls that store or delete (a read-only employer disables
    // them; the list, its filters and "Megnyitás" stay usable).
    std::vector<QWidget*> irasi_elemek() const;

signals:
    // A document was stored or deleted: what happened, for the status line.
    void irt(const QString& esemeny);

private:
    void lista_mutatasa();
    std::optional<employees::Dokumentum> kivalasztott() const;
    // The type and name typed; nullopt (the message shown, the focus on the
    // box) when they are missing.
    bool uj_adatai_jok();
    void tarol(employees::DokuFormatum f, const std::string& bajtok);
    void beolvasas();
    void fajlbol();
    void torles();
    void megnyitas();
    bool futtat(const std::function<void()>& f);

    AppState& app_;
    std::string adojel_;
    std::vector<employees::Dokumentum> lista_;
    QListWidget* dokumentumok_;
    std::array<QCheckBox*, 4> szurok_{};
    QComboBox* tipus_;
    QLineEdit* nev_;
    QPushButton *beolvasas_, *fajlbol_, *torles_, *megnyitas_;
};

}  // namespace ber::ui
