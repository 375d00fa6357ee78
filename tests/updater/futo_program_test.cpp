// The updater asks the main program of one working directory to close, and
// never touches one running on another.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <future>

#include "shell/run_marker.hpp"
#include "test_support.hpp"
#include "updater/futo_program.hpp"

namespace ber::updater {
namespace {

namespace fs = std::filesystem;

// Runs `keres` beside the event loop that serves the main program's socket.
bool kozben_futtat(std::function<bool()> keres) {
    auto f = std::async(std::launch::async, std::move(keres));
    while (f.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return f.get();
}

TEST(FutoProgram, TheRunningProgramClosesOnRequestOthersAreLeftAlone) {
    int argc = 1;
    char nev[] = "futo_program_test";
    char* argv[] = {nev, nullptr};
    QCoreApplication app(argc, argv);
    test::TempDir egyik, masik;

    EXPECT_FALSE(program_fut(egyik.path()));
    EXPECT_TRUE(program_bezarasa(egyik.path(), std::chrono::milliseconds(100)));

    auto jelzo = std::make_unique<shell::FutasJelzo>(egyik.path());
    auto masik_jelzo = std::make_unique<shell::FutasJelzo>(masik.path());
    BezarasFigyelo figyelo(egyik.path());
    BezarasFigyelo masik_figyelo(masik.path());
    ASSERT_TRUE(figyelo.figyel());
    int kerve = 0, masik_kerve = 0;
    QObject::connect(&figyelo, &BezarasFigyelo::bezaras_kerve, [&] {
        ++kerve;
        jelzo->rendes_kilepes();  // the orderly exit releases the marker
    });
    QObject::connect(&masik_figyelo, &BezarasFigyelo::bezaras_kerve, [&] { ++masik_kerve; });
    EXPECT_TRUE(program_fut(egyik.path()));
    EXPECT_NE(bezaras_csatorna(egyik.path()), bezaras_csatorna(masik.path()));

    EXPECT_TRUE(kozben_futtat([&] { return program_bezarasa(egyik.path(), std::chrono::seconds(10)); }));
    EXPECT_EQ(kerve, 1);
    EXPECT_EQ(masik_kerve, 0);
    EXPECT_FALSE(program_fut(egyik.path()));
    EXPECT_TRUE(program_fut(masik.path()));

    // A program that stays open (unsaved changes kept): the wait ends, false.
    masik_jelzo->indulas();
    EXPECT_FALSE(kozben_futtat([&] { return program_bezarasa(masik.path(), std::chrono::milliseconds(500)); }));
    EXPECT_EQ(masik_kerve, 1);
    EXPECT_TRUE(program_fut(masik.path()));
}

}  // namespace
}  // namespace ber::updater
