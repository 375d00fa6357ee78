#include <iostream>

#include "cli/cli.hpp"
#include "common/memory.hpp"

// The program links no Qt: the commands that need it run in the module,
// which keeps Qt's own diagnostics off standard error (cli/modul.hpp).
int main(int argc, char** argv) {
    ber::kupac_hangolas();
    return ber::cli::run(argc, argv, std::cout, std::cerr);
}
