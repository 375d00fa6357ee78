/*
 * Keeps the month sheet as rows of text and converts to numbers only when a cell is read. Row 0 is
 * a filler that makes row numbers equal vector indexes, so clear() and fejlec() both create it.
 */
#include "payroll/havi_lap.hpp"

#include <cmath>

#include "common/numbers.hpp"
#include "common/text.hpp"

namespace ber::payroll {

// 7.5 is formatted as "7.5000" and trimmed to "7.5"; a value within 1e-9 of a whole number is
// written without a point.
std::string szam(double v) {
    if (std::fabs(v - Rnd(v)) < 1e-9) return format_fixed(Rnd(v), 0);
    std::string s = format_fixed(v, 4);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

HaviLap::HaviLap() { clear(); }

void HaviLap::clear() { sorok_.assign(1, Sor{}); }

void HaviLap::fejlec() { sorok_.assign(sor::Idober + 1, Sor{}); }

double HaviLap::num(int r, int c) const { return number_or_zero(cell(r, c)); }

int HaviLap::hozzaad(Sor s) {
    sorok_.push_back(std::move(s));
    return sorok();
}

// Rows below move up by one, so row numbers held by a caller shift.
void HaviLap::torol(int r) { sorok_.erase(sorok_.begin() + r); }

// "031011" reads as day 3 to day 10 with code "11"; blank days read 0.
HaviLap::Idoszak HaviLap::idoszak(const std::string& kod10) {
    Idoszak i;
    i.tol = int_or_zero(number_or_zero(trim(columns(kod10, 1, 2))));
    i.ig = int_or_zero(number_or_zero(trim(columns(kod10, 3, 4))));
    i.kod = trim(columns(kod10, 5, 1000));
    return i;
}

std::vector<int> HaviLap::egynapos_napok() const {
    std::vector<int> v;
    for (int r = sor::ElsoTetel; r <= sorok(); ++r) {
        const auto& kod = cell(r, cella::Idoszak);
        if (kod.empty()) continue;
        const auto i = idoszak(kod);
        if (i.tol > 0 && i.tol == i.ig) v.push_back(i.tol);
    }
    return v;
}

}  // namespace ber::payroll
