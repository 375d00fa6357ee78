#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "common/rendszerhiba.hpp"

using namespace ber;

// Every system error a user meets in a file step reads in Hungarian, also
// when it arrives as an error code or inside the file-system library's
// exception; none of the C library's English texts is passed on.
TEST(Rendszerhiba, SystemErrorsInHungarian) {
    const struct {
        int kod;
        const char* szoveg;
    } esetek[] = {
        {ENOENT, "Nincs ilyen fájl vagy könyvtár"}, {EACCES, "Hozzáférés megtagadva"},
        {EISDIR, "Ez egy könyvtár"},                {EEXIST, "A fájl már létezik"},
        {ENOSPC, "betelt a lemez"},                 {EROFS, "Csak olvasható fájlrendszer"},
    };
    for (const auto& e : esetek) {
        EXPECT_EQ(rendszerhiba(e.kod), e.szoveg);
        EXPECT_EQ(rendszerhiba(std::error_code(e.kod, std::generic_category())), e.szoveg);
        EXPECT_EQ(rendszerhiba(std::error_code(e.kod, std::system_category())), e.szoveg);
    }
    EXPECT_EQ(rendszerhiba(99999), "rendszerhiba 99999");

    std::error_code ec;
    (void)std::filesystem::file_size("/nincs/ilyen/fajl.dbf", ec);
    const std::filesystem::filesystem_error fe("file_size", "/nincs/ilyen/fajl.dbf", ec);
    const std::string m = hiba_szoveg(fe);
    EXPECT_NE(m.find("/nincs/ilyen/fajl.dbf"), std::string::npos) << m;
    EXPECT_NE(m.find("Nincs ilyen fájl vagy könyvtár"), std::string::npos) << m;
    EXPECT_EQ(m.find("No such"), std::string::npos) << m;
    EXPECT_EQ(m.find("file_size"), std::string::npos) << m;
}
