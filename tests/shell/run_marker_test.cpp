// The abnormal-exit marker: an orderly exit removes it, one left behind is
// an abnormal end, one held by a running copy is not.
#include <gtest/gtest.h>

#include "shell/run_marker.hpp"
#include "test_support.hpp"

using namespace ber;
using shell::FutasJelzo;

TEST(FutasJelzo, TellsARunningCopyFromAnAbnormalEnd) {
    test::TempDir work;
    const auto marker = work.path() / FutasJelzo::kFajlnev;
    {
        FutasJelzo elso(work.path());
        EXPECT_EQ(elso.indulas(), FutasJelzo::Indulas::Rendes);
        EXPECT_TRUE(std::filesystem::exists(marker));
        FutasJelzo masodik(work.path());  // another copy while the first runs
        EXPECT_EQ(masodik.indulas(), FutasJelzo::Indulas::MasikPeldanyFut);
        masodik.rendes_kilepes();
        EXPECT_TRUE(std::filesystem::exists(marker)) << "the second copy leaves the first one's marker";
        elso.rendes_kilepes();
        EXPECT_FALSE(std::filesystem::exists(marker));
    }
    {
        FutasJelzo lezuhant(work.path());  // ends without the orderly exit
    }
    FutasJelzo kovetkezo(work.path());
    EXPECT_EQ(kovetkezo.indulas(), FutasJelzo::Indulas::HibasKilepes);
}
