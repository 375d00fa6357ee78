// ber-cli check and ber-cli backup: the data check's findings (text, JSON or
// the error list as a PDF), and the backup archives of the employer: made,
// listed, restored.
#include <nlohmann/json.hpp>

#include <filesystem>

#include "cli/cli.hpp"
#include "cli/modul.hpp"
#include "common/text.hpp"
#include "maintenance/adat_ellenorzes.hpp"
#include "maintenance/hibalista.hpp"
#include "maintenance/mentes.hpp"
#include "maintenance/visszatoltes.hpp"
#include "reports/page_engine.hpp"
#include "store/data_dir.hpp"
#include "store/file_io.hpp"

namespace ber::cli {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Findings are data, not errors: the exit status is 0 with or without them.
int ellenorzes_parancs(const Args& a, Io& io) {
    const auto pdf = a.option("pdf");
    std::unique_ptr<reports::GuiAlkalmazas> gui;
    // Made only when a PDF is asked for, and before the employer is opened. It is declared ahead
    // of the employer, so it is destroyed after it and lives through the drawing.
    if (pdf) gui = std::make_unique<reports::GuiAlkalmazas>();
    auto e = open_employer_for(a, io);
    const auto hibak = maintenance::adatok_ellenorzese(e->ctx);
    if (pdf) {
        // The argument is UTF-8 text, which u8path converts to the platform's own path form; a
        // relative name is resolved against the current directory.
        const fs::path cel = fs::absolute(fs::u8path(*pdf));
        // When the PDF fails the command ends here, and the findings are not printed either.
        if (!maintenance::hibalista_pdf(e->ctx, cel, io.msg)) return kRefused;
    }
    if (a.flag("json")) {
        ordered_json lista = ordered_json::array();
        for (const auto& h : hibak)
            lista.push_back({{"adojel", h.adojel}, {"sorsz", h.sorsz}, {"nev", h.nev}, {"uzenetek", h.uzenetek}});
        io.out << lista.dump(2) << "\n";
        return kOk;
    }
    if (hibak.empty()) io.out << "Nincs hiba.\n";
    for (const auto& h : hibak) {
        // A person without a tax identifier is listed by name alone, without empty brackets.
        io.out << h.nev << (h.adojel.empty() ? "" : " (" + h.adojel + ")") << "\n";
        for (const auto& u : h.uzenetek) io.out << "    " << trim(u) << "\n";
    }
    return kOk;
}

// ordered_json keeps the keys in the order written here; the plain json type would sort them.
ordered_json mentes_tetelek_json(const std::vector<maintenance::ArchivTetel>& t) {
    ordered_json l = ordered_json::array();
    for (const auto& x : t) l.push_back({{"nev", x.nev}, {"meret", x.meret}, {"crc32", x.crc}});
    return l;
}

int mentes_keszites(const Args& a, Io& io) {
    auto e = open_employer_for(a, io);
    const auto r = maintenance::adatmentes(e->ctx, store::today());
    if (a.flag("json")) {
        ordered_json o;
        o["archiv"] = store::display_path(r.archiv);
        // Both branches must be of the same type, hence the explicit ordered_json(nullptr).
        // Without a second copy the key is still there, as null.
        o["masodik"] = r.masodik ? ordered_json(store::display_path(*r.masodik)) : ordered_json(nullptr);
        o["masodik_kihagyva"] = r.masodik_kihagyva;
        o["masodik_hiba"] = r.masodik_hiba;
        o["tetelek"] = mentes_tetelek_json(r.tetelek);
        io.out << o.dump(2) << "\n";
    } else {
        io.out << store::display_path(r.archiv) << "\n";
        if (r.masodik) io.out << store::display_path(*r.masodik) << "\n";
    }
    // The first archive exists by now, so a failed second copy is only a warning and the exit
    // status stays kOk. It goes to the messenger, which leaves the JSON on the output whole.
    if (!r.masodik_hiba.empty()) io.msg.warning("A második példány nem készült el: " + r.masodik_hiba);
    return kOk;
}

int mentes_lista(const Args& a, Io& io) {
    const bool json = a.flag("json");
    auto e = open_employer_for(a, io);
    // The order of the list is kept as it comes. In the JSON a backup without a date gets null,
    // not an empty string.
    const auto l = maintenance::mentesek(e->ctx);
    if (json) {
        ordered_json o = ordered_json::array();
        for (const auto& m : l)
            o.push_back({{"fajl", store::display_path(m.utvonal)},
                         {"masodik_helyen", m.masodik_helyen},
                         {"datum", m.datum ? ordered_json(m.datum->display()) : ordered_json(nullptr)},
                         {"meret", m.meret}});
        io.out << o.dump(2) << "\n";
        return kOk;
    }
    if (l.empty()) io.out << "Nincs mentés.\n";
    for (const auto& m : l) io.out << store::display_path(m.utvonal) << "\t" << m.meret << "\n";
    return kOk;
}

int mentes_visszatoltes(const Args& a, Io& io) {
    // Fixed as an absolute path before the employer is opened; the same path is later used for the
    // restore and for the report.
    const fs::path archiv = fs::absolute(fs::u8path(a.word(0)));
    auto e = open_employer_for(a, io);
    const auto r = maintenance::visszatoltes(e->ctx, archiv, io.msg);
    // An empty result means that nothing was restored. Throwing makes the command fail, so a
    // script can't take an unconfirmed restore for a finished one.
    if (!r) throw Refusal("Nem történt visszatöltés (megerősítés: --yes).");
    if (a.flag("json")) {
        ordered_json o;
        o["archiv"] = store::display_path(archiv);
        o["biztonsagi_mentes"] = store::display_path(r->biztonsagi_mentes);
        o["visszatoltott"] = r->visszatoltott;
        o["torolt"] = r->torolt;
        o["kihagyott"] = r->kihagyott;
        io.out << o.dump(2) << "\n";
    } else {
        io.out << maintenance::visszatoltes_uzenet(archiv, *r) << "\n";
    }
    return kOk;
}

}  // namespace

// The keys are the same texts that maintenance_commands() gives to modul_parancs. A command
// renamed on one side only would no longer find its handler.
Munkak maintenance_munkak() {
    return {
        {"check", ellenorzes_parancs},
        {"backup create", mentes_keszites},
        {"backup list", mentes_lista},
        {"backup restore", mentes_visszatoltes},
    };
}

}  // namespace ber::cli
