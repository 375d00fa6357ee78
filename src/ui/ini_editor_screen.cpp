#include "ui/ini_editor_screen.hpp"
#include "ui/widgets.hpp"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/text.hpp"
#include "shell/config_keys.hpp"
#include "shell/ini_file.hpp"

namespace ber::ui {

IniEditorScreen::IniEditorScreen(AppState& app, QWidget* parent) : Screen(app, parent) {
    auto* lay = new QVBoxLayout(this);
    szoveg_ = new QPlainTextEdit;
    szoveg_->setObjectName("ini_szoveg");
    szoveg_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    szoveg_->setLineWrapMode(QPlainTextEdit::NoWrap);
    lay->addWidget(szoveg_, 1);
    auto* ment = gomb("&Mentés", "mentes");
    auto* kilep = gomb("&Kilépés", "kilepes");
    lay->addLayout(gombsor({}, {ment, kilep}));
    connect(ment, &QPushButton::clicked, this, [this] {
        if (mentes()) emit bezar();
    });
    connect(kilep, &QPushButton::clicked, this, &IniEditorScreen::kilepes);
    irasi({szoveg_, ment});
}

void IniEditorScreen::megnyit() {
    const auto lines = ctx().ini().lines();
    QStringList l;
    for (const auto& s : lines) l << qs(s);
    szoveg_->setPlainText(l.join('\n'));
    szoveg_->document()->setModified(false);
}

bool IniEditorScreen::modositott() const { return szoveg_->document()->isModified(); }

void IniEditorScreen::elvetes() { megnyit(); }

void IniEditorScreen::kilepes() {
    if (elhagyhato()) emit bezar();
}

bool IniEditorScreen::mentes() {
    std::vector<std::string> lines;
    for (const auto& s : szoveg_->toPlainText().split('\n')) lines.push_back(ss(s));
    // An entrepreneur's tax number, when given, must be valid: the editor
    // stays open with the text unsaved so that it can be corrected.
    const std::string ev = trim(shell::ini_read_lines(lines, shell::cfg::kEgyeniVall, shell::cfg::kEvAdoszam));
    if (shell::adoszam(ev) == 3) {
        msg().warning("Hibás egyéni vállalkozói adószámot adott meg ([EGYENI VALL] ev_adószám: „" + ev +
                      "”); a beállítások nincsenek mentve.");
        return false;
    }
    // A value longer than a setting holds would be read cut: it is not
    // saved, and the editor stays open for it to be shortened.
    if (const auto hosszu = shell::ini_tul_hosszu(lines)) {
        msg().warning(*hosszu + " A beállítások nincsenek mentve.");
        return false;
    }
    if (!futtat([&] { ctx().ini().save_lines(lines); })) return false;
    szoveg_->document()->setModified(false);
    // The employer's own number is only reported: the file stays saved.
    if (shell::adoszam(trim(ctx().ini().ini_beolvas(shell::cfg::kCegAdatok, shell::cfg::kAdoszam))) != 4)
        msg().warning("Hibás cégadószámot adott meg");
    emit allapot("Beállítások (ber1.ini) mentve");
    return true;
}

}  // namespace ber::ui
