/*
 * Produces payslips from a computed month sheet or from stored month blocks, as a preview, one PDF
 * for the month, one archived PDF per payslip, or printer jobs. For stored months, honap_betolt
 * opens the table and its blocks, kivalaszt narrows them, berjegyzek_keret builds the surrounding
 * data, and berjegyzek draws each block on whichever surface is in use. The selected blocks are
 * passed as pointers into the loaded Honap, which therefore has to outlive the drawing. A missing
 * month or selection is thrown as a Refusal, while logo, file and printer trouble is reported
 * through the Messenger.
 */
#include "reports/payslips.hpp"

#include <QBuffer>
#include <QImageReader>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "common/contracts.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"
#include "payroll/tarolt_sor.hpp"
#include "reports/pdf_darabolas.hpp"
#include "reports/privat_mappa.hpp"
#include "reports/report_files.hpp"
#include "shell/config_keys.hpp"
#include "store/data_dir.hpp"
#include "store/file_io.hpp"

namespace ber::reports {

namespace fs = std::filesystem;
namespace cfg = shell::cfg;

namespace {

constexpr const char* kLogoNev = "logonév";
constexpr const char* kLogoX = "start_x";
constexpr const char* kLogoY = "start_y";
constexpr const char* kLogoMeret = "méret";

// The default replaces only text that does not parse as a number; a parsed 0 or negative value is
// returned as it is, with no range check.
double szam_vagy(const std::string& s, double alap) {
    const auto v = parse_number(trim(s));
    return v ? *v : alap;
}

// Pads to at least two digits, so 5 gives "05" and 15 stays "15".
std::string ket_jegy(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

// The stored month: its table and blocks.
struct Honap {
    // Not owned: the table comes from the employer context's data. The record numbers in blokkok
    // index this very table, so the two must stay together.
    const store::DbfTable* t = nullptr;
    std::vector<payroll::Blokk> blokkok;
};

Honap honap_betolt(const shell::EmployerContext& ctx, int honap) {
    // Has to come first, because ctx.data is dereferenced further down to find the table.
    if (!ctx.data) throw Refusal("Nincs megnyitott cég.");
    if (honap < 1 || honap > 12) throw Refusal("Válassszon hónapot");
    const std::string nev = payroll::honap_fajl(ctx.ev(), honap);
    Honap h;
    h.t = ctx.data->table_if_exists(nev);
    if (!h.t) throw Refusal(Honapnev(honap) + " hónapnak nincs tárolt bérszámfejtése (" + nev + ").");
    h.blokkok = payroll::blokkok(*h.t);
    return h;
}

// An unset sorsz or tol matches anything, so a selection with only an adojel takes in all of that
// person's blocks in the month. Only the selection's adojel is trimmed here; the block's is
// compared as it stands.
bool illeszkedik(const Kijeloles& k, const payroll::Blokk& b) {
    return trim(k.adojel) == b.adojel && (!k.sorsz || *k.sorsz == b.sorsz) && (!k.tol || *k.tol == b.F);
}

// The selected blocks in file order; a selection that matches nothing is
// refused before anything is written.

std::vector<const payroll::Blokk*> kivalaszt(const Honap& h, const std::vector<Kijeloles>& kik, int honap) {
    // The result points into h.blokkok, so h must stay alive and its vector unchanged for as long
    // as the pointers are used.
    std::vector<const payroll::Blokk*> out;
    for (const auto& b : h.blokkok) {
        // An empty selection means the whole month. Because this is a flag, a block matched by two
        // overlapping selections is still added only once.
        bool kell = kik.empty();
        for (const auto& k : kik)
            if (illeszkedik(k, b)) kell = true;
        if (kell) out.push_back(&b);
    }
    // Each selection must match by itself: if two are given and one finds nothing, the whole
    // request is refused, even though the other has a block.
    for (const auto& k : kik) {
        bool van = false;
        for (const auto* b : out)
            if (illeszkedik(k, *b)) van = true;
        if (!van)
            throw Refusal("Nincs tárolt bérjegyzék " + Honapnev(honap) + " hónapban: " + k.adojel +
                          (k.sorsz ? "/" + std::to_string(*k.sorsz) : std::string()));
    }
    // Reached with an empty result only when nothing was selected and the month has no blocks; an
    // unmatched selection has already thrown above.
    if (out.empty()) throw Refusal(Honapnev(honap) + " hónapban nincs tárolt bérjegyzék.");
    return out;
}

}  // namespace

std::vector<int> tarolt_honapok(const shell::EmployerContext& ctx) {
    return payroll::tarolt_honapok(ctx.adat_konyvtar, ctx.ev());
}

std::vector<HaviOsszesito> havi_osszesitok(const shell::EmployerContext& ctx) {
    std::vector<HaviOsszesito> out;
    for (int m : tarolt_honapok(ctx)) {
        const Honap h = honap_betolt(ctx, m);
        HaviOsszesito o;
        o.honap = m;
        // A person may have several blocks in a month, so the headcount is taken from distinct
        // adojel values: three blocks, two of them for the same person, give 2.
        std::set<std::string> kik;
        for (const auto& b : h.blokkok) {
            kik.insert(b.adojel);
            for (const auto& sor : payroll::blokk_sorai(*h.t, b)) {
                // Gross goes by the line's type and net by its caption. The two tests are
                // independent, and a line matching both net captions is still added once.
                if (contract::kifizetett(sor.tipus())) o.brutto += sor.osszeg();
                if (sor.cimke(contract::kFizetendo) || sor.cimke_kezdete(contract::kUtalas)) o.netto += sor.osszeg();
            }
        }
        o.letszam = static_cast<int>(kik.size());
        out.push_back(o);
    }
    return out;
}

std::vector<TaroltBerjegyzek> tarolt_berjegyzekek(const shell::EmployerContext& ctx, int honap) {
    const Honap h = honap_betolt(ctx, honap);
    std::vector<TaroltBerjegyzek> out;
    for (const auto& b : h.blokkok) {
        TaroltBerjegyzek t;
        // The caption of a block's first record is the employee's name; the printout reads the
        // same record as row 1 for its name line.
        t.nev = h.t->text(b.rekordok.front(), "megnevezes");
        // Fills all three parts of the selection, so handing it back to illeszkedik singles out
        // this block among several of the same person.
        t.kijeloles = {b.adojel, b.sorsz, b.F};
        out.push_back(std::move(t));
    }
    return out;
}

// A logo problem never stops the payslip: each failed check warns and leaves k.logo unset, and
// Rajz::logo then draws nothing. An empty logo name is taken as no logo wanted and gives no
// warning.
BerjegyzekKeret berjegyzek_keret(const shell::EmployerContext& ctx, int honap, Kimenet kimenet, Messenger& msg) {
    BerjegyzekKeret k;
    k.kimenet = kimenet;
    k.ceg.ceg_nev = ctx.ceg_nev;
    k.ceg.ceg_cim1 = ctx.ceg_cim1;
    k.ceg.ceg_cim2 = ctx.ceg_cim2;
    k.ceg.ceg_adoszam = ctx.ceg_adoszam;
    k.ceg.lista_idoszak = honap_idoszak(ctx, honap);
    k.ceg.datum = store::today();

    const auto ini = ctx.ini().lines();
    k.ceg.lista_helyseg = shell::ini_read_lines(ini, cfg::kCegAdatok, cfg::kVaros);
    std::string logo = shell::ini_read_lines(ini, cfg::kLogo, kLogoNev);
    k.logo_x = szam_vagy(shell::ini_read_lines(ini, cfg::kLogo, kLogoX), 1);
    k.logo_y = szam_vagy(shell::ini_read_lines(ini, cfg::kLogo, kLogoY), 1);
    k.logo_meret = szam_vagy(shell::ini_read_lines(ini, cfg::kLogo, kLogoMeret), 100);
    if (logo.empty()) return k;

    // Names written on Windows may use backslashes.
    for (auto& ch : logo)
        if (ch == '\\') ch = '/';
    fs::path p;
    try {
        // The Refusal for a name that is not accepted is caught here, so that it costs only the
        // logo and does not reach the caller as a refused payslip.
        p = store::inside_folder(ctx.adat_konyvtar, logo, "logó");
    } catch (const Refusal& e) {
        msg.warning(std::string(e.what()) + " A logó a bérjegyzéken nem jelenik meg.");
        return k;
    }
    if (p.has_parent_path() && p.has_filename())
        p = store::resolve_case_insensitive(p.parent_path(), p.filename().string());
    std::error_code ec;
    // The length test comes first so that the start position cannot fall below zero. For
    // "logo.jpg" the count is 8 and the text from position 4 is ".jpg", which passes in upper
    // case; "logo.jpeg" ends in "jpeg" and is turned down.
    if (char_count(logo) < 4 || ascii_upper(char_substr(logo, char_count(logo) - 4)) != ".JPG") {
        msg.warning("A logó csak .JPG kiterjesztésű kép lehet, ezért a bérjegyzéken nem jelenik meg: " +
                    store::display_path(p));
    } else if (!fs::is_regular_file(p, ec)) {
        msg.warning("A logó fájl nem található, ezért a bérjegyzéken nem jelenik meg: " + store::display_path(p));
    } else {
        QImageReader r(QString::fromStdString(p.string()), "jpeg");
        QImage img = r.read();
        if (img.isNull())
            msg.warning("A logó nem olvasható JPEG kép, ezért a bérjegyzéken nem jelenik meg: " +
                        store::display_path(p));
        else
            k.logo = std::move(img);
    }
    return k;
}

// ---- Preview ------------------------------------------------------------------

std::optional<fs::path> elonezet_pdf(const shell::EmployerContext& ctx, const payroll::HaviLap& lap, int honap,
                                     Messenger& msg, fs::path fajl) {
    const auto k = berjegyzek_keret(ctx, honap, Kimenet::PdfMutat, msg);
    if (fajl.empty()) fajl = elonezet_fajl();
    // Gathered once outside the callback. berjegyzek takes its table by value and marks printed
    // captions in that copy, so these rows stay intact.
    const auto sorok = berjegyzek_sorok(lap);
    if (!pdf_irasa(fajl, kBerjegyzekMunkaCim, false, msg, [&](Vaszon& v) { berjegyzek(v, sorok, kElonezetCim, k); }))
        return std::nullopt;
    return fajl;
}

std::vector<QImage> elonezet_kepek(const shell::EmployerContext& ctx, const payroll::HaviLap& lap, int honap,
                                   Messenger& msg, double dpi) {
    const auto k = berjegyzek_keret(ctx, honap, Kimenet::PdfMutat, msg);
    KepVaszon v(dpi);
    berjegyzek(v, berjegyzek_sorok(lap), kElonezetCim, k);
    // The surface is finished before its images are taken out; keep this order.
    v.befejez();
    return v.elvesz();
}

// ---- A stored month ---------------------------------------------------------

int havi_berjegyzekek_pdf(const shell::EmployerContext& ctx, int honap, const std::vector<Kijeloles>& kik,
                          const fs::path& fajl, Messenger& msg) {
    const Honap h = honap_betolt(ctx, honap);
    const auto blokkok = kivalaszt(h, kik, honap);
    const auto k = berjegyzek_keret(ctx, honap, Kimenet::PdfMutat, msg);
    const bool ok = pdf_irasa(fajl, kBerjegyzekMunkaCim, false, msg, [&](Vaszon& v) {
        bool elso = true;
        for (const auto* b : blokkok) {
            // berjegyzek starts on the current page, so the break belongs before every statement
            // except the first; otherwise the document would open with an empty page.
            if (!elso) v.uj_oldal();
            elso = false;
            berjegyzek(v, berjegyzek_sorok(*h.t, *b), kBerjegyzekCim, k);
        }
    });
    // Counts payslips, not pages: a statement that runs over to a second page still counts as one.
    return ok ? static_cast<int>(blokkok.size()) : 0;
}

// With adojel "A1", month 3, sorsz 1, F 1 and L 15 the name is "A1_3.pdf", or "A1_3_1_01-15.pdf"
// when tobb_blokk is set. Without the longer form, two blocks of one person would share a target
// file.
fs::path archiv_fajlnev(const fs::path& adat_konyvtar, const std::string& adojel, int honap, int sorsz, int F, int L,
                        bool tobb_blokk) {
    std::string nev = trim(adojel) + "_" + std::to_string(honap);
    if (tobb_blokk) nev += "_" + std::to_string(sorsz) + "_" + ket_jegy(F) + "-" + ket_jegy(L);
    return store::inside_folder(adat_konyvtar / "doku", nev + ".pdf", "bérjegyzék PDF");
}

namespace {

// How many payslips are drawn into one document before it is cut into
// files: the embedded fonts are built once for so many, and the document
// and its parts stay a few hundred kilobytes in memory.
constexpr std::size_t kEgyszerreIktatott = 128;

// The statements of `blokkok` drawn one after the other into one PDF
// document in memory, each starting on a new page; `oldalak` gets the pages
// of each. False when the document could not be made.
bool egy_dokumentumba(const Honap& h, const std::vector<const payroll::Blokk*>& blokkok, const BerjegyzekKeret& k,
                      QByteArray& pdf, std::vector<int>& oldalak) {
    // Declared before the surface that writes into it, so it is destroyed after it. Page counts
    // are only appended to oldalak, and a failure can leave some behind, so callers pass fresh
    // containers for each attempt.
    QBuffer buf(&pdf);
    if (!buf.open(QIODevice::WriteOnly)) return false;
    try {
        PdfVaszon v(buf, {}, kBerjegyzekMunkaCim);
        int volt = 0;
        for (const auto* b : blokkok) {
            if (volt > 0) v.uj_oldal();
            berjegyzek(v, berjegyzek_sorok(*h.t, *b), kBerjegyzekCim, k);
            // The surface reports a running total, so the pages of one statement are the
            // difference. With statements of 2 and 1 pages the totals are 2 and 3, and the values
            // stored are 2 and 1.
            oldalak.push_back(v.oldalak() - volt);
            volt = v.oldalak();
        }
        return v.befejez();
    } catch (const VaszonHiba&) {
        // Only a surface error becomes false; any other exception passes through to the caller.
        return false;
    }
}

std::vector<fs::path> archival(const shell::EmployerContext& ctx, int honap, const Honap& h,
                               const std::vector<const payroll::Blokk*>& blokkok, Messenger& msg) {
    const fs::path doku = ctx.adat_konyvtar / "doku";
    std::error_code ec;
    fs::create_directories(doku, ec);
    if (ec || !fs::is_directory(doku)) {
        msg.warning("A bérjegyzékek PDF másolata nem menthető: a „doku” mappa nem hozható létre (" +
                    store::display_path(doku) + ").");
        return {};
    }
    // Counted over the whole month and not over the selection, so a payslip gets the same file
    // name whether it is filed alone or together with the person's other blocks.
    std::map<std::string, int> per_fo;
    for (const auto& b : h.blokkok) ++per_fo[b.adojel];
    std::vector<const payroll::Blokk*> iktatando;
    std::vector<fs::path> celok;
    for (const auto* b : blokkok) {
        try {
            // iktatando and celok run in parallel by index. The name is built first, so when it is
            // refused neither list grows and they stay aligned.
            celok.push_back(
                archiv_fajlnev(ctx.adat_konyvtar, b->adojel, honap, b->sorsz, b->F, b->L, per_fo[b->adojel] > 1));
            iktatando.push_back(b);
        } catch (const Refusal& e) {
            msg.warning(e.what());  // that one payslip; the others are still filed
        }
    }
    const auto k = berjegyzek_keret(ctx, honap, Kimenet::PdfArchiv, msg);

    // The whole batch is written under temporary names, flushed to disk once
    // and only then renamed into place (store::FileBatch). The payslips are
    // drawn as one document at a time and cut into one file each, so that
    // the fonts are embedded once per document rather than once per file;
    // a document that cannot be cut is drawn again, one payslip at a time.
    store::FileBatch csomag(doku);
    std::vector<store::FileBatch::Failure> hibak;
    // Draws the payslips from tol up to but not including ig, each into its own document. One that
    // cannot be drawn is noted in hibak and the rest go on.
    auto egyenkent = [&](std::size_t tol, std::size_t ig) {
        for (std::size_t i = tol; i < ig; ++i) {
            QByteArray pdf;
            std::vector<int> oldalak;
            if (egy_dokumentumba(h, {iktatando[i]}, k, pdf, oldalak))
                csomag.add(celok[i], std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
            else
                hibak.push_back({celok[i], "a PDF nem rajzolható"});
        }
    };
    // 300 payslips are handled as 128, 128 and 44. With 257 the last slice holds a single payslip,
    // which needs no cutting and goes straight to egyenkent.
    for (std::size_t tol = 0; tol < iktatando.size(); tol += kEgyszerreIktatott) {
        const std::size_t ig = std::min(iktatando.size(), tol + kEgyszerreIktatott);
        if (ig - tol == 1) {
            egyenkent(tol, ig);
            continue;
        }
        QByteArray pdf;
        std::vector<int> oldalak;
        const std::vector<const payroll::Blokk*> resz(iktatando.begin() + static_cast<long>(tol),
                                                     iktatando.begin() + static_cast<long>(ig));
        // Cutting relies on the page counts from the drawing, so it runs only if that succeeded.
        // The callback's index is relative to the slice: i = 3 in the second slice belongs to
        // celok[131].
        const bool darabolva =
            egy_dokumentumba(h, resz, k, pdf, oldalak) &&
            pdf_darabolas(std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())), oldalak,
                          [&](std::size_t i, std::string&& fajl) { csomag.add(celok[tol + i], fajl); });
        if (!darabolva) egyenkent(tol, ig);
    }
    auto eredmeny = csomag.commit();
    // Drawing failures and those of the commit are joined, so the user gets a single warning
    // covering both.
    hibak.insert(hibak.end(), eredmeny.failed.begin(), eredmeny.failed.end());
    if (!hibak.empty()) {
        // One message for the batch, the files named by the reason they failed for.
        std::map<std::string, std::string> okonkent;
        for (const auto& f : hibak) {
            auto& nevek = okonkent[f.reason];
            nevek += (nevek.empty() ? "" : ", ") + f.target.filename().string();
        }
        std::string szoveg = "A bérjegyzék PDF nem írható, ezért nem került a(z) " + store::display_path(doku) +
                             " mappába:";
        for (const auto& [ok, nevek] : okonkent) szoveg += "\n  " + nevek + " (" + ok + ")";
        msg.warning(szoveg);
    }
    return std::move(eredmeny.filed);
}

int nyomtatas(const shell::EmployerContext& ctx, int honap, const Honap& h,
              const std::vector<const payroll::Blokk*>& blokkok, int peldany, const NyomtatoGyar& nyomtato,
              const std::string& nyomtato_nev, Messenger& msg) {
    const auto k = berjegyzek_keret(ctx, honap, Kimenet::Nyomtato, msg);
    int n = 0;
    // Each copy is a print job of its own, and the first failure ends the whole run. With three
    // payslips in two copies, a failure on the fourth job returns 3.
    for (const auto* b : blokkok)
        for (int i = 0; i < peldany; ++i) {
            if (!nyomtatasi_munka(nyomtato, QPageLayout::Portrait, [&](Vaszon& v) {
                    berjegyzek(v, berjegyzek_sorok(*h.t, *b), kBerjegyzekCim, k);
                })) {
                msg.warning(nyomtato_hiba(nyomtato_nev, "A bérjegyzék"));
                return n;
            }
            ++n;
        }
    return n;
}

}  // namespace

std::vector<fs::path> havi_berjegyzekek_archiv(const shell::EmployerContext& ctx, int honap,
                                               const std::vector<Kijeloles>& kik, Messenger& msg) {
    const Honap h = honap_betolt(ctx, honap);
    return archival(ctx, honap, h, kivalaszt(h, kik, honap), msg);
}

int havi_berjegyzekek_nyomtatas(const shell::EmployerContext& ctx, int honap, const std::vector<Kijeloles>& kik,
                                const NyomtatoGyar& nyomtato, const std::string& nyomtato_nev, Messenger& msg) {
    const Honap h = honap_betolt(ctx, honap);
    return nyomtatas(ctx, honap, h, kivalaszt(h, kik, honap), 1, nyomtato, nyomtato_nev, msg);
}

// ---- After a store --------------------------------------------------------------

std::optional<fs::path> rogzites_utan(const shell::EmployerContext& ctx, int honap, const std::string& adojel,
                                      int sorsz, int F, int L, Messenger& msg, const NyomtatoGyar& nyomtato,
                                      const std::string& nyomtato_nev) {
    const auto m = rogzites_utani_masolatok(ctx);
    // Leaves before the month is loaded when there is nothing to do; copies asked for without a
    // printer factory count as nothing.
    if (!m.archiv && (m.nyomtatott == 0 || !nyomtato)) return std::nullopt;
    std::optional<fs::path> filed;
    // Refusals end here as a warning, so the caller does not see them as an exception. As filed is
    // declared outside, a path already archived is still returned if printing is refused
    // afterwards.
    try {
        const Honap h = honap_betolt(ctx, honap);
        const payroll::Blokk* blokk = nullptr;
        // All four values must agree, unlike in illeszkedik, where some may be left open, because
        // exactly the block just stored is wanted.
        for (const auto& b : h.blokkok)
            if (b.adojel == trim(adojel) && b.sorsz == sorsz && b.F == F && b.L == L) blokk = &b;
        if (!blokk) throw Refusal("A tárolt bérszámfejtés nem található: " + adojel);
        if (m.archiv) {
            const auto f = archival(ctx, honap, h, {blokk}, msg);
            if (!f.empty()) filed = f.front();
        }
        if (m.nyomtatott > 0 && nyomtato)
            nyomtatas(ctx, honap, h, {blokk}, m.nyomtatott, nyomtato, nyomtato_nev, msg);
    } catch (const Refusal& e) {
        msg.warning(std::string("A bérjegyzék nem készült el: ") + e.what());
    }
    return filed;
}

}  // namespace ber::reports
