/*
 * Edits and tests flag strings whose positions count from 1, and sorts employment codes into sets;
 * nothing here keeps state.
 */
#include "common/contracts.hpp"

namespace ber::contract {

// "1" with pos 4 switched on becomes "1001". A pos below 1 returns the text unchanged, as pos - 1
// would index before its start.
std::string with_flag(std::string tipus, int pos, bool on) {
    if (pos < 1) return tipus;
    if (tipus.size() < static_cast<std::size_t>(pos)) tipus.resize(pos, '0');
    tipus[pos - 1] = on ? '1' : '0';
    return tipus;
}

// Positions past the end count as clear.
bool flags_1_20_clear(std::string_view tipus) {
    for (int p = 1; p <= 20; ++p)
        if (static_cast<std::size_t>(p) <= tipus.size() && tipus[p - 1] == '1') return false;
    return true;
}

bool szja_vallalkozoi_kod(int k) {
    switch (k) {
        case 21: case 22: case 26: case 34: case 35: case 37: case 38: case 39: case 53: case 75: return true;
        default: return false;
    }
}

bool reszmunka_mentes_kod(int k) {
    switch (k) {
        case 26: case 35: case 37: case 38: case 39: case 46: case 92: case 94: return true;
        default: return false;
    }
}

}  // namespace ber::contract
