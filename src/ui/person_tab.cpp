/*
 * Base behaviour shared by the tabs: finding the box of a stored field by object name, and running
 * a write so that an exception ends as a message and a false result.
 */
#include "ui/person_tab.hpp"

#include <exception>
#include <map>

#include "common/rendszerhiba.hpp"
#include "ui/app_state.hpp"
#include "ui/qt_messenger.hpp"

namespace ber::ui {

SzemelyFul::SzemelyFul(AppState& app, QWidget* parent) : QWidget(parent), app_(app) {}

QtMessenger& SzemelyFul::msg() { return *app_.msg; }

QWidget* SzemelyFul::mezo(const std::string& kulcs) const {
    // Most boxes are named after their stored field; these fields are kept
    // in several boxes, and the refusal goes to the first.
    static const std::map<std::string, std::string> tobb_dobozban = {
        {"nev", "nev_csaladi"},        {"szul_nev", "szul_nev_csaladi"}, {"anyja", "anyja_csaladi"},
        {"cime", "irsz"},              {"neme", "ferfi"},                {"midokeret", "midokeret_honap"},
        {"atalany", "atalany45"},      {"csaladi", "egyedul"},
    };
    // An empty key must stop here, since a search for an empty name could match an unnamed child.
    if (kulcs.empty()) return nullptr;
    const auto it = tobb_dobozban.find(kulcs);
    // "cime" leads to the box "irsz", while an unmapped key such as "alapber" is itself the object
    // name.
    return findChild<QWidget*>(QString::fromStdString(it == tobb_dobozban.end() ? kulcs : it->second));
}

bool SzemelyFul::futtat(const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const Refusal& e) {
        // Sent before the message, because the modal box holds this function until it is closed.
        emit irt({});
        msg().warning(e.what());
    } catch (const std::exception& e) {
        emit irt({});
        msg().error(hiba_szoveg(e));
    }
    return false;
}

}  // namespace ber::ui
