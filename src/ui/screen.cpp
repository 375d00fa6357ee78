#include "ui/screen.hpp"

#include <exception>

namespace ber::ui {

Screen::Screen(AppState& app, QWidget* parent) : QWidget(parent), app_(app) {}

bool Screen::futtat(const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const Refusal& e) {
        msg().warning(e.what());
    } catch (const std::exception& e) {
        msg().error(e.what());
    }
    return false;
}

}  // namespace ber::ui
