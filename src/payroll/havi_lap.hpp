#pragma once
// havi_lap: the month sheet of one employee and employment period. Rows of
// text cells numbered from 1 (row 0 and cell 0 carry nothing). Rows 1-6 are
// the header (name, tax id, site, job, mother's name, the time wage); rows
// 7 and after are the item lines (absences, modifiers, computed lines), each
// with the cells named below. Numbers are kept as decimal text, as they are
// shown and stored.
#include <array>
#include <string>
#include <vector>

#include "common/numbers.hpp"

namespace ber::payroll {

// Header rows.
namespace sor {
inline constexpr int Nev = 1, Adojel = 2, Telephely = 3, Munkakor = 4, Anyja = 5, Idober = 6;
inline constexpr int ElsoTetel = 7;
}  // namespace sor

// Cells of an item line (and of row 6).
namespace cella {
inline constexpr int Szoveg = 1, Orak = 2, Napok = 3, Osszeg = 4, Minimum = 5, Maximum = 6, SzazKod = 7,
                     Szazalek = 8, Tipus = 9, Idoszak = 10, Alap = 11, Alap2 = 12, Bank = 13, KedvTipus = 14,
                     Szamitott = 15;
inline constexpr int Darab = 18;  // cells 0..17
}  // namespace cella

// A number as the sheet writes it: whole numbers without a point, others
// with up to four decimals ("12", "-3", "7.5"). Amounts are written as
// whole forints (forint_szoveg).
std::string szam(double v);

class HaviLap {
public:
    using Sor = std::array<std::string, cella::Darab>;

    HaviLap();  // an empty sheet: no rows
    bool empty() const { return sorok_.size() <= 1; }
    void clear();
    // Creates rows 1-6, empty.
    void fejlec();

    int sorok() const { return static_cast<int>(sorok_.size()) - 1; }  // the last row number
    const std::string& cell(int r, int c) const { return sorok_.at(r).at(c); }
    void set(int r, int c, std::string v) { sorok_.at(r).at(c) = std::move(v); }
    void set(int r, int c, double v) { set(r, c, szam(v)); }
    void set(int r, int c, const char* v) { set(r, c, std::string(v)); }
    // The cell as a number; empty or not a number counts as 0.
    double num(int r, int c) const;
    const Sor& sor(int r) const { return sorok_.at(r); }
    Sor& sor(int r) { return sorok_.at(r); }

    // Typed cells of an item line. An amount (cell 4) is whole forints: a
    // computed one goes in through rnd_forint, the one rounding rule, and a
    // cell that is not a number reads 0.
    Forint osszeg(int r) const { return rnd_forint(num(r, cella::Osszeg)); }
    void set_osszeg(int r, Forint v) { set(r, cella::Osszeg, forint_szoveg(v)); }
    static void set_osszeg(Sor& s, Forint v) { s[cella::Osszeg] = forint_szoveg(v); }
    const std::string& szoveg(int r) const { return cell(r, cella::Szoveg); }
    const std::string& tipus(int r) const { return cell(r, cella::Tipus); }
    double orak(int r) const { return num(r, cella::Orak); }
    double napok(int r) const { return num(r, cella::Napok); }
    double szazalek(int r) const { return num(r, cella::Szazalek); }
    double alap(int r) const { return num(r, cella::Alap); }
    int szaz_kod(int r) const { return int_or_zero(num(r, cella::SzazKod)); }

    // Appends an item line and returns its row number.
    int hozzaad(Sor s);
    void torol(int r);

    // Named header cells.
    std::string nev() const { return cell(sor::Nev, 1); }
    double H() const { return num(sor::Nev, 2); }
    double W() const { return num(sor::Nev, 3); }
    int F() const { return int_or_zero(num(sor::Nev, 5)); }
    int L() const { return int_or_zero(num(sor::Nev, 6)); }
    std::string adojel() const { return cell(sor::Adojel, 1); }
    double havi_ber() const { return num(sor::Adojel, 4); }
    int alkalmaz() const { return int_or_zero(num(sor::Adojel, 5)); }
    int sorsz() const { return int_or_zero(num(sor::Adojel, 12)); }
    double oraber() const { return num(sor::Telephely, 4); }
    double idober_orak() const { return num(sor::Idober, 2); }
    double idober_napok() const { return num(sor::Idober, 3); }

    // Period code of a line: from-day, to-day and code (characters 5 on).
    struct Idoszak {
        int tol = 0, ig = 0;
        std::string kod;
    };
    static Idoszak idoszak(const std::string& kod10);

    // The days of the one-day absence lines (a paid holiday and the like),
    // which the working-day counter does not count again.
    std::vector<int> egynapos_napok() const;

private:
    std::vector<Sor> sorok_;
};

}  // namespace ber::payroll
