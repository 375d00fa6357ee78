#pragma once
// Helpers for the screen tests: a fresh working directory with an employer,
// the main window on it, and answering the message boxes and dialogs the
// screens open (they are modal: the answer is scheduled before the action).
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "employees/employee_record.hpp"
#include "reports/privat_mappa.hpp"
#include "store/data_dir.hpp"
#include "shell/workdir.hpp"
#include "test_support.hpp"
#include "ui/main_window.hpp"

namespace ber::test {

// The screen's widget of that object name; the test stops when there is none.
template <class W>
W* elem(QWidget* s, const char* nev) {
    auto* w = s->findChild<W*>(nev);
    if (!w) qFatal("no widget %s", nev);
    return w;
}

// The texts of the message boxes answered so far, in order.
inline QStringList& dobozok() {
    static QStringList l;
    return l;
}

// Answers the next modal message box (within a few seconds) with `button`
// and records its text. Call before the action that opens it.
inline void valasz(QMessageBox::StandardButton button = QMessageBox::Ok, int probak = 200) {
    QTimer::singleShot(10, [button, probak] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            dobozok() << box->text();
            if (auto* b = box->button(button)) b->click();
            else box->reject();
        } else if (probak > 0) {
            valasz(button, probak - 1);
        }
    });
}

// Answers the next message boxes in turn, one button each; a box is taken
// for the next one only once its text differs from the box just answered.
inline void valaszok(std::vector<QMessageBox::StandardButton> gombok, QString elozo = {}, int probak = 400) {
    if (gombok.empty()) return;
    QTimer::singleShot(10, [gombok, elozo, probak]() mutable {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->text() != elozo) {
            dobozok() << box->text();
            const auto gomb = gombok.front();
            gombok.erase(gombok.begin());
            const QString szoveg = box->text();
            if (auto* b = box->button(gomb)) b->click();
            else box->reject();
            valaszok(std::move(gombok), szoveg);
        } else if (probak > 0) {
            valaszok(std::move(gombok), elozo, probak - 1);
        }
    });
}

// Fills the next modal dialog's first line edit with `text` and accepts it
// (or cancels when `ok` is false).
inline void dialogus(const QString& text, bool ok = true, int probak = 200) {
    QTimer::singleShot(10, [text, ok, probak] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (d && !qobject_cast<QMessageBox*>(d)) {
            if (auto* e = d->findChild<QLineEdit*>()) e->setText(text);
            if (ok) d->accept();
            else d->reject();
        } else if (probak > 0) {
            dialogus(text, ok, probak - 1);
        }
    });
}

// A working directory with one employer ("ceg") and, optionally, employees.
struct Munkakonyvtar {
    TempDir work;
    std::filesystem::path ceg;
    explicit Munkakonyvtar(const std::string& dir = "ceg", const std::string& nev = "Próba Kft.") {
        shell::prepare_workdir(work.path());
        ceg = uj_ceg(dir, nev);
    }
    std::filesystem::path uj_ceg(const std::string& dir, const std::string& nev) {
        shell::NewEmployer e;
        e.nev = nev;
        e.adoszam = "12345676-2-41";
        e.varos = "Győr";
        return shell::create_employer(work.path(), dir, e);
    }
};

// A monthly-paid employee in payroll (300 000 Ft, 40 hours, from
// 2026.01.01., born 1980.05.05.), for a test to adjust and add.
inline employees::DolgozoAdatok havi_beres(const std::string& csaladi, const std::string& uto,
                                           const std::string& adojel) {
    employees::DolgozoAdatok d;
    d.nev = {csaladi, uto, ""};
    d.adojel = adojel;
    d.szul_datum = Date{1980, 5, 5};
    d.alkalmaz = 20;
    d.alapber = "300000";
    d.bertipus = "Havibér";
    d.munkaido = "40";
    d.belepes = Date{2026, 1, 1};
    return d;
}

// Adds an employee before the program starts; its record number.
inline std::size_t felvesz(store::DataDir& dir, const employees::DolgozoAdatok& d) {
    RecordingMessenger igen(true);
    return employees::employee_add(dir, d, igen).first;
}

// The PDF files in a folder.
inline int pdf_fajlok(const std::filesystem::path& mappa) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(mappa))
        if (e.path().extension() == ".pdf") ++n;
    return n;
}

// The previews shown so far by this test program (they land in the run's
// private folder, never in the working directory).
inline int elonezetek() { return pdf_fajlok(reports::elonezet_mappa().mappa()); }

// The main window on a working directory, started as the program starts.
inline std::unique_ptr<ui::MainWindow> ablak(const std::filesystem::path& workdir) {
    auto w = std::make_unique<ui::MainWindow>(workdir);
    w->show();
    w->indulas();
    return w;
}

}  // namespace ber::test
