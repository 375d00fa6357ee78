#pragma once
// Employment types ("JÁRULÉKOK"): the contribution set of every legal
// relationship code, kept in the fixed-column file alkalm.<yy>. The
// employer's own file, when it exists, replaces the program-wide one.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ber::reference {

// One type as the screen keeps it: every cell is text exactly as it goes
// into its columns (name 45 characters, code 3, rates 4).
struct AlkalmazasTipus {
    std::string nev;      // 1: name, 45 characters
    std::string kod;      // 2: code, right-aligned in 3
    std::string nyugdij;  // 3: pension contribution %
    std::string szocho;   // 4: social contribution tax %
    std::string tb;       // 5: TB contribution %
    std::string fix;      // 6: the fixed "0" column
    std::string eu;       // 7: "I" health-service contribution due, "N" not
    std::string szja;     // 8: "N" no income tax withheld, else withheld
};

// The contribution set the payroll applies to one code.
struct Jarulekok {
    double nyugdij = 0;
    double szocho = 0;
    double tb = 0;
    bool eu_szolgaltatasi = false;
    bool szja_levonas = true;
};

class AlkalmazasTipusok {
public:
    // Loads the program-wide file of `workdir`, replaced by the employer's
    // own file of `datadir` when that one can be read.
    static AlkalmazasTipusok load(const std::filesystem::path& workdir, const std::filesystem::path& datadir,
                                  const std::string& ev_rovid);

    const std::vector<AlkalmazasTipus>& tipusok() const { return tipusok_; }

    // "Új": a blank entry at the end; returns its index.
    std::size_t uj();
    // "Törlés": removes the entry; returns the index to select afterwards
    // (the same position, or the last line), or nullopt when none is left.
    std::optional<std::size_t> torles(std::size_t index);

    // The screen's boxes, applied with the screen's rules: the name padded
    // and cut to 45, the code right-aligned in 3, the rates in 4; the two
    // check boxes "I"/"N".
    void set_nev(std::size_t index, const std::string& text);
    void set_kod(std::size_t index, const std::string& text);
    void set_nyugdij(std::size_t index, const std::string& text);
    void set_szocho(std::size_t index, const std::string& text);
    void set_tb(std::size_t index, const std::string& text);
    void set_eu(std::size_t index, bool due);
    void set_szja(std::size_t index, bool withheld);

    // "Rögzítés": the comment lines of the file as it is now, then every entry
    // whose code is a positive whole number. Written to the employer's file
    // when it exists, else to the program-wide file. Text that code page 1250
    // cannot hold is refused before anything is written.
    void save() const;

    // The file the next save writes.
    const std::filesystem::path& target() const { return target_; }

private:
    AlkalmazasTipus& at(std::size_t index);
    std::vector<AlkalmazasTipus> tipusok_;
    std::filesystem::path workdir_;
    std::filesystem::path datadir_;
    std::string ev_rovid_;
    std::filesystem::path target_;
};

// The lines of the file in effect (the employer's when readable, else the
// program-wide; a single ";" when neither).
std::vector<std::string> alkalm_lines_in_effect(const std::filesystem::path& workdir,
                                                const std::filesystem::path& datadir, const std::string& ev_rovid);

// The computation's lookup: the first type line whose code equals `alkalmaz`.
std::optional<Jarulekok> jarulekok(const std::vector<std::string>& lines, int alkalmaz);

}  // namespace ber::reference
