#pragma once
// The engine's messages and questions as message boxes of the program.
#include <QString>
#include <QWidget>

#include "common/messages.hpp"

namespace ber::ui {

class QtMessenger : public Messenger {
public:
    explicit QtMessenger(QWidget* parent = nullptr) : parent_(parent) {}
    void set_parent(QWidget* p) { parent_ = p; }

    void info(const std::string& text) override;
    void warning(const std::string& text) override;
    // Yes/No with "Igen" / "Nem"; the caption is the engine's.
    bool ask(const std::string& caption, const std::string& text) override;

    // An error of an operation (a refusal, a table that cannot be read).
    void error(const std::string& text);

    // "Menti a módosításokat?" with "Igen" / "Nem" / "Mégse" (Escape and
    // closing the box: "Mégse").
    enum class Valasz { Igen, Nem, Megse };
    Valasz mentes_kerdes();

private:
    QWidget* parent_;
};

QString qs(const std::string& s);
std::string ss(const QString& s);

}  // namespace ber::ui
