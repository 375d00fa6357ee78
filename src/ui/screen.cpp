/*
 * Common behaviour of the screens: running engine operations with their errors shown, asking about
 * unsaved changes before leaving, and switching the registered controls to read-only and back. A
 * screen registers its controls with irasi(); irasvedelem() then walks them and marks each one it
 * protects, so that it later releases just those.
 */
#include "ui/screen.hpp"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <exception>

#include "common/rendszerhiba.hpp"
#include "store/data_dir.hpp"

namespace ber::ui {

Screen::Screen(AppState& app, QWidget* parent) : QWidget(parent), app_(app) {}

bool Screen::futtat(const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const Refusal& e) {
        msg().warning(e.what());
    } catch (const std::exception& e) {
        msg().error(hiba_szoveg(e));
    }
    return false;
}

bool Screen::elhagyhato() {
    // A hidden screen, a read-only employer or an unchanged screen is left without a question.
    if (!isVisible() || csak_olvasas() || !modositott()) return true;
    switch (msg().mentes_kerdes()) {
    case QtMessenger::Valasz::Igen:
        // When saving is refused its false result is passed on, and the user stays on the screen.
        return mentes();
    case QtMessenger::Valasz::Nem:
        elvetes();
        return true;
    case QtMessenger::Valasz::Megse:
        break;
    }
    return false;
}

// The open() test must come first: ctx is dereferenced only when an employer is open.
bool Screen::csak_olvasas() const { return !app_.open() || app_.ctx->data->read_only(); }

void Screen::irasi(std::initializer_list<QWidget*> w) {
    for (auto* x : w)
        if (x) irasi_.emplace_back(x);
}

namespace {

// Sets or clears one kind of protection, remembering what read-only mode
// set, so that a control the screen itself keeps disabled stays so.
template <class Vedett, class Beallit>
void jelolt(QWidget* w, bool ro, Vedett vedett, Beallit beallit) {
    // A control already protected is not marked. A button the screen disabled itself therefore has
    // no mark, and the release branch passes it by; repeated calls with the same mode change
    // nothing.
    if (ro && !vedett()) {
        beallit(true);
        w->setProperty("irasvedett", true);
    } else if (!ro && w->property("irasvedett").toBool()) {
        beallit(false);
        w->setProperty("irasvedett", false);
    }
}

void vedett(QWidget* w, bool ro) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        jelolt(w, ro, [e] { return e->isReadOnly(); }, [e](bool v) { e->setReadOnly(v); });
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        jelolt(w, ro, [p] { return p->isReadOnly(); }, [p](bool v) { p->setReadOnly(v); });
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        jelolt(w, ro, [t] { return t->isReadOnly(); }, [t](bool v) { t->setReadOnly(v); });
    } else if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
               qobject_cast<QAbstractSpinBox*>(w)) {
        // These have no read-only state common to them all, so protection means disabling, hence
        // the inverted flags.
        jelolt(w, ro, [w] { return !w->isEnabled(); }, [w](bool v) { w->setEnabled(!v); });
    }
}

}  // namespace

void Screen::irasvedelem() {
    const bool ro = csak_olvasas();
    for (const auto& p : irasi_) {
        // The pointers are QPointers: one whose widget has been destroyed reads as null and is
        // skipped.
        if (!p) continue;
        vedett(p, ro);
        // The search goes through all levels below a container; labels and other kinds match no
        // branch in vedett() and stay untouched.
        for (auto* c : p->findChildren<QWidget*>()) vedett(c, ro);
    }
}

}  // namespace ber::ui
