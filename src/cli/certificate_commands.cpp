// ber-cli certificate: the leaving certificates of one person - the figures
// computed from the stored months as JSON, and the certificates into a PDF
// with the corrections a bookkeeper would type on the screen's tabs.
#include <nlohmann/json.hpp>

#include <filesystem>

#include "certificates/igazolas.hpp"
#include "certificates/nyomtatvanyok.hpp"
#include "certificates/szamitas.hpp"
#include "cli/cli.hpp"
#include "cli/modul.hpp"
#include "common/dates.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"
#include "store/data_dir.hpp"
#include "store/dbf_table.hpp"
#include "store/file_io.hpp"

namespace ber::cli {
namespace {

namespace fs = std::filesystem;
using namespace certificates;

struct KiAdatai {
    std::string adojel;
    int sorsz = 1;
};

// "8000000008" or "8000000008/2": the employee record must exist.
KiAdatai ki(OpenedEmployer& e, const std::string& kulcs) {
    const auto& sz = e.dir().table("szemely.dbf");
    const std::size_t r = dolgozo_rekord(sz, kulcs);
    return {trim(sz.text(r, "adojel")), std::max(1, int_or_zero(sz.number(r, "sorsz")))};
}

// The day the certificates are made: --date, else today.
Date nap(const Args& a) { return datum_opcio(a, "date").value_or(store::today()); }

// The corrections of --set KEY=VALUE in the order given; a malformed one
// or an unknown key is a usage error before anything is opened.
std::vector<std::pair<std::string, std::string>> javitasok(const Args& a) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& s : a.all("set")) {
        const auto eq = s.find('=');
        if (eq == std::string::npos || trim(s.substr(0, eq)).empty())
            throw UsageError("a --set értéke MEZŐ=ÉRTÉK alakú legyen, nem ez: " + s);
        const std::string kulcs = trim(s.substr(0, eq));
        if (!mezo(kulcs)) throw UsageError("ismeretlen mező: " + kulcs + " (a mezők: ber-cli certificate fields)");
        out.emplace_back(kulcs, s.substr(eq + 1));
    }
    return out;
}

// "Számítás", then the corrections (a value the box cannot hold is refused).
Igazolas kiszamolt(const std::vector<std::pair<std::string, std::string>>& javitas, Io& io, OpenedEmployer& e,
                   const KiAdatai& k, const Date& ma) {
    Igazolas adatok;
    szamitas(e.ctx, k.adojel, k.sorsz, ma, adatok, io.msg);
    for (const auto& [kulcs, ertek] : javitas) adatok.set(kulcs, ertek);
    return adatok;
}

int compute(const Args& a, Io& io) {
    const Date ma = nap(a);
    const auto javitas = javitasok(a);
    auto e = open_employer_for(a, io);
    const KiAdatai k = ki(*e, a.word(0));
    const Igazolas adatok = kiszamolt(javitas, io, *e, k, ma);
    nlohmann::ordered_json ertekek = nlohmann::ordered_json::object();
    for (const auto& m : mezok()) ertekek[m.kulcs] = adatok.szoveg(m.kulcs);
    nlohmann::ordered_json o;
    o["adojel"] = k.adojel;
    o["sorsz"] = k.sorsz;
    o["ertekek"] = ertekek;
    io.out << o.dump(2) << "\n";
    return kOk;
}

// "job-seeker,contributions" or "all" -> the kinds, in the printing order.
std::vector<IgazolasFajta> fajta_lista(const std::string& s) {
    std::vector<IgazolasFajta> kert;
    if (trim(s) == "all") {
        for (const auto& l : fajtak()) kert.push_back(l.fajta);
        return kert;
    }
    for (std::size_t b = 0, e = 0; e != std::string::npos; b = e + 1) {
        e = s.find(',', b);
        const std::string t = trim(s.substr(b, e == std::string::npos ? e : e - b));
        const auto f = fajta_kulcsbol(t);
        if (!f) {
            std::string nevek;
            for (const auto& l : fajtak()) nevek += std::string(nevek.empty() ? "" : ", ") + l.kulcs;
            throw UsageError("ismeretlen igazolás: " + t + " (lehet: " + nevek + " vagy all)");
        }
        kert.push_back(*f);
    }
    std::vector<IgazolasFajta> out;
    for (const auto& l : fajtak())
        if (std::find(kert.begin(), kert.end(), l.fajta) != kert.end()) out.push_back(l.fajta);
    return out;
}

int print(const Args& a, Io& io) {
    const auto kinds = fajta_lista(a.required("kinds"));
    const fs::path cel = fs::absolute(fs::u8path(a.required("pdf")));
    const Date ma = nap(a);
    const auto javitas = javitasok(a);
    reports::GuiAlkalmazas gui;
    auto e = open_employer_for(a, io);
    const KiAdatai k = ki(*e, a.word(0));
    IgazolasNyomtatas n = nyomtatas_adatai(e->ctx, k.adojel, k.sorsz, kiszamolt(javitas, io, *e, k, ma));
    n.ceg.datum = ma;
    if (!igazolasok_pdf(n, kinds, cel, io.msg)) return kRefused;
    io.out << store::display_path(cel) << "\n";
    return kOk;
}

int fields(const Args&, Io& io) {
    static const char* const fajta_nev[] = {"dátum", "egész szám", "szám, két tizedes", "szöveg", "jelölő (1/0)"};
    Ful elozo{};
    bool elso = true;
    for (const auto& m : mezok()) {
        if (elso || m.ful != elozo) io.out << (elso ? "" : "\n") << ful_felirat(m.ful) << "\n";
        elso = false;
        elozo = m.ful;
        io.out << "  " << m.kulcs << "  " << trim(m.felirat) << " (" << fajta_nev[static_cast<int>(m.fajta)]
               << (m.szamitott ? ", számított" : "") << ")\n";
    }
    return kOk;
}

}  // namespace

Munkak certificate_munkak() {
    return {
        {"certificate compute", compute},
        {"certificate print", print},
        {"certificate fields", fields},
    };
}

}  // namespace ber::cli
