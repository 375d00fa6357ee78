#pragma once
// The system's error codes and the file-system library's errors in the
// user's language: every message the engine builds from errno, a
// std::error_code or a std::filesystem::filesystem_error goes through here,
// so that no English system text reaches a message box.
#include <filesystem>
#include <string>
#include <system_error>

namespace ber {

// The Hungarian text of an errno value ("Nincs ilyen fájl vagy könyvtár",
// "betelt a lemez", ...); an unlisted code as "rendszerhiba <n>".
std::string rendszerhiba(int errno_value);

// The same for an error code of the system or generic category; another
// category's code by its own message.
std::string rendszerhiba(const std::error_code& ec);

// A file-system library error as a sentence naming its path(s): "A(z)
// /x/y elérése nem sikerült: Hozzáférés megtagadva."
std::string rendszerhiba(const std::filesystem::filesystem_error& e);

// Any exception's message for the user: the file-system library's and the
// system's errors translated as above, every other one by its what().
std::string hiba_szoveg(const std::exception& e);

}  // namespace ber
