#pragma once
// What the desktop program keeps while it runs: the working directory, the
// open employer (none before one is chosen) and the messenger that answers
// the engine with message boxes.
#include <filesystem>
#include <memory>

#include "shell/employer_context.hpp"

namespace ber::ui {

class QtMessenger;

struct AppState {
    std::filesystem::path workdir;
    std::unique_ptr<shell::EmployerContext> ctx;  // the open employer
    QtMessenger* msg = nullptr;

    bool open() const { return ctx && ctx->data; }
};

}  // namespace ber::ui
