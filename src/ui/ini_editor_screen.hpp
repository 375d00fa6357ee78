#pragma once
// "INI állomány szerkesztése": the employer's ber1.ini as text, "Mentés"
// and "Kilépés" (which asks about typed changes first).
#include "ui/screen.hpp"

class QPlainTextEdit;

namespace ber::ui {

class IniEditorScreen : public Screen {
    Q_OBJECT
public:
    explicit IniEditorScreen(AppState& app, QWidget* parent = nullptr);
    void megnyit() override;
    QString cim() const override { return "INI állomány szerkesztése"; }
    QPlainTextEdit* szoveg() const { return szoveg_; }

    bool modositott() const override;
    bool mentes() override;
    void elvetes() override;

private:
    void kilepes();
    QPlainTextEdit* szoveg_;
};

}  // namespace ber::ui
