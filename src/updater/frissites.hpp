#pragma once
// The updater's run (velkor): the running main program is asked to close,
// the server's version and change list are read, the user is asked, and
// the signed main program replaces the installed one; the main program is
// started again on every way out while it is not running.
#include <functional>
#include <string>
#include <vector>

#include "common/messages.hpp"
#include "updater/alairas.hpp"
#include "updater/beallitasok.hpp"
#include "updater/kapcsolat.hpp"

namespace ber::updater {

// The window's side of the run.
class FrissitesFelulet {
public:
    virtual ~FrissitesFelulet() = default;
    virtual void allapot(const std::string& szoveg) = 0;                   // the status label
    virtual void valtozasok(const std::vector<std::string>& sorok) = 0;    // the change list
    virtual void haladas(std::int64_t kesz, std::int64_t osszes) = 0;       // the progress bar
};

struct Frissites {
    Beallitasok beallitasok;
    Konyvtarak konyvtarak;
    NyilvanosKulcs kulcs{};
    std::string adoszam;  // the employer's tax number the main program passed
    // Asks the main program on the working directory to close; true when
    // none runs any more.
    std::function<bool()> program_bezarasa;
    // Starts the main program; false when it cannot be started.
    std::function<bool()> program_inditasa;
};

enum class FrissitesVege {
    Frissitve,
    NemKert,         // the user said no
    ProgramFut,      // the main program did not close: nothing was done
    NincsKapcsolat,
    NincsVerzio,     // the server's version file is missing or unreadable
    NincsAdoszam,    // a newer version, but started without a tax number
    HibasLetoltes,   // broken off, wrong size, missing or bad signature
};

// The whole run. Every message goes through `msg`; the main program is
// restarted on every way out except ProgramFut (it is still running then).
FrissitesVege frissites(const Frissites& f, FrissitesFelulet& felulet, Messenger& msg);

// The change list's lines (CR LF or LF, code page 1250 or UTF-8 text),
// without the empty lines at the end.
std::vector<std::string> valtozas_sorok(const std::string& tartalom);

}  // namespace ber::updater
