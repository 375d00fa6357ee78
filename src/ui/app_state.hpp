#pragma once
// What the desktop program keeps while it runs: the working directory, the
// open employer (none before one is chosen), the messenger that answers the
// engine with message boxes, and where printouts go.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "shell/employer_context.hpp"

class QPagedPaintDevice;

namespace ber::ui {

class QtMessenger;

struct AppState {
    std::filesystem::path workdir;
    std::unique_ptr<shell::EmployerContext> ctx;  // the open employer
    QtMessenger* msg = nullptr;

    // The printer chosen under "Nyomtatók" (empty: the system default).
    std::string nyomtato;
    // The program that shows finished PDFs (empty: the desktop's viewer).
    std::string pdf_olvaso;
    // Makes the device of one print job titled `munka_cim`; when empty, a
    // QPrinter on `nyomtato`.
    std::function<std::unique_ptr<QPagedPaintDevice>(const std::string& munka_cim)> nyomtato_keszites;

    bool open() const { return ctx && ctx->data; }
};

}  // namespace ber::ui
