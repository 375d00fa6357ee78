#pragma once
// The login password: the dialog (PassWordQuery), the login at start with
// its three attempts, and "Jelszóváltoztatás".
#include <QString>
#include <filesystem>
#include <optional>

class QWidget;

namespace ber::ui {

class QtMessenger;

// A modal dialog with `caption`, the prompt as a label and a password box
// pre-filled with `text`; the entry on "OK", nullopt on "Cancel".
std::optional<QString> PassWordQuery(QWidget* parent, const QString& caption, const QString& prompt,
                                     const QString& text = {});

// The login at start: without a password nothing is asked. Returns false
// after the third wrong entry (the program then ends).
bool bejelentkezes(QWidget* parent, const std::filesystem::path& workdir, QtMessenger& msg);

// "Jelszóváltoztatás".
void jelszovaltoztatas(QWidget* parent, const std::filesystem::path& workdir, QtMessenger& msg);

}  // namespace ber::ui
