/*
 * Asks for the program's password at start and lets the user change it. Both tasks use the same
 * modal dialog, PassWordQuery, while checking and storing are left to the shell functions, which
 * work on the given directory.
 */
#include "ui/password_dialog.hpp"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/password.hpp"
#include "store/file_io.hpp"
#include "ui/qt_messenger.hpp"

namespace ber::ui {

namespace {
// Declared ahead because jelszovaltoztatas calls it before its definition below.
void jelszocsere(QWidget* parent, const std::filesystem::path& workdir, QtMessenger& msg);
}

// Returns nullopt on cancel and the text on OK, so a cancelled dialog can be told from an empty
// entry.
std::optional<QString> PassWordQuery(QWidget* parent, const QString& caption, const QString& prompt,
                                     const QString& text) {
    QDialog d(parent);
    d.setObjectName("jelszo");
    d.setWindowTitle(caption);
    auto* lay = new QVBoxLayout(&d);
    auto* label = new QLabel(prompt);
    auto* edit = new QLineEdit(text);
    edit->setObjectName("jelszo_mezo");
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(255);
    // With the starting text selected, the first key typed replaces it.
    edit->selectAll();
    label->setBuddy(edit);
    lay->addWidget(label);
    lay->addWidget(edit);
    auto* gombok = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    gombok->button(QDialogButtonBox::Ok)->setText("OK");
    gombok->button(QDialogButtonBox::Cancel)->setText("Mégse");
    gombok->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(gombok, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(gombok, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    lay->addWidget(gombok);
    d.setMinimumWidth(d.fontMetrics().averageCharWidth() * 45);
    // Closing the window or pressing Esc rejects the dialog too, and so counts as cancel.
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return edit->text();
}

// Returns true at once when no password is set. Otherwise there are three tries, with the number
// left shown as 3, 2, 1; cancelling uses one up. False means the tries ran out or the password
// file failed.
bool bejelentkezes(QWidget* parent, const std::filesystem::path& workdir, QtMessenger& msg) {
    try {
        if (!shell::jelszo_van(workdir)) return true;
        for (int hatra = 3; hatra >= 1; --hatra) {
            const auto e =
                PassWordQuery(parent, "Bér program", "Adja meg a jelszót (" + QString::number(hatra) + ")");
            if (!e) {
                msg.warning("Jelszó megadása kötelező");
                continue;
            }
            if (shell::jelszo_ellenorzes(workdir, ss(*e))) return true;
        }
    } catch (const shell::JelszoFajlHiba& e) {
        msg.error(e.what());  // an unreadable or damaged file: no start without the password
    }
    return false;
}

// Turns the failures of the change into error messages, so that they do not reach the caller.
void jelszovaltoztatas(QWidget* parent, const std::filesystem::path& workdir, QtMessenger& msg) {
    try {
        jelszocsere(parent, workdir, msg);
    } catch (const Refusal& e) {
        msg.error(e.what());
    } catch (const store::IoError& e) {
        msg.error(e.what());
    }
}

namespace {
void jelszocsere(QWidget* parent, const std::filesystem::path& workdir, QtMessenger& msg) {
    if (shell::jelszo_van(workdir)) {
        const auto regi = PassWordQuery(parent, "Bér program", "Adja meg a régi jelszót");
        if (!regi || !shell::jelszo_ellenorzes(workdir, ss(*regi))) return;  // ends without a message
    }
    // Ten blanks fill the box at first; they are trimmed off below, so they do not become part of
    // the password.
    const QString blanks(10, ' ');
    const auto uj = PassWordQuery(parent, "Bér program", "Adja meg az új jelszót", blanks);
    std::optional<QString> ujra;
    // The repetition is asked for only after a first entry; cancelling either one leaves the
    // stored password unchanged.
    if (uj) ujra = PassWordQuery(parent, "Bér program", "Ismételje meg az új jelszót", blanks);
    if (!uj || !ujra) {
        msg.info("Jelszóváltoztatás megszakítva");
        return;
    }
    if (uj->trimmed() != ujra->trimmed()) {
        msg.warning("Nem egyeznek a jelszavak");
        return;
    }
    // Stores the same trimmed form that was compared: "abc" typed behind the blanks and "abc"
    // alone both count as "abc".
    shell::jelszo_mentes(workdir, ss(uj->trimmed()));
    msg.info("Jelszó megváltoztatva");
}

}  // namespace

}  // namespace ber::ui
