/*
 * Turns the payroll rows of the year's employee table into ready-made strings, then lays them out
 * as equal blocks on numbered pages. The PDF and printer entry points both collect the employees
 * and the employer's data first, then hand the same drawing routine to their output job; only the
 * font size differs. Formatting is done while reading, so drawing merely joins and places text.
 * Positions are fractions of the page size.
 */
#include "reports/dolgozo_lista.hpp"

#include <QPageLayout>

#include "common/compounds.hpp"
#include "common/numbers.hpp"
#include "common/text.hpp"
#include "employees/employee_record.hpp"
#include "shell/config_keys.hpp"
#include "store/catalogue.hpp"

namespace ber::reports {

namespace fs = std::filesystem;

namespace {

// An absent date gives an empty string, so its place on the list stays blank.
std::string datum(const store::DbfTable& t, std::size_t r, const char* mezo) {
    const auto d = employees::stored_date(t, r, mezo);
    return d ? d->display() : std::string();
}

std::string szam_szoveg(double v) { return forint_szoveg(rnd_forint(v)); }

}  // namespace

std::vector<DolgozoListaAdat> Dolgozok(const store::DbfTable& t) {
    std::vector<DolgozoListaAdat> out;
    for (const auto r : t.live()) {
        if (t.number(r, "alkalmaz") == 0) continue;
        DolgozoListaAdat d;
        // A second relationship of a person shows its number after the name.
        d.nev = Magyarkod(jonev(t.raw_text(r, "nev"), static_cast<int>(t.number(r, "sorsz"))));
        d.szul_nev = Magyarkod(jonev(t.raw_text(r, "szul_nev")));
        d.anyja = Magyarkod(jonev(t.raw_text(r, "anyja")));
        d.szul_datum = datum(t, r, "szul_datum");
        d.szul_hely = Magyarkod(trim(t.text(r, "szul_hely")));
        d.cim = Magyarkod(jocim(t.raw_text(r, "cime")));
        d.adojel = trim(t.text(r, "adojel"));
        d.tajszam = trim(t.text(r, "tajszam"));
        d.bankszamla = trim(t.text(r, "bankszamla"));
        d.feor = trim(t.text(r, "feor"));
        d.munkakor = Magyarkod(trim(t.text(r, "munkakor")));
        d.belepes = datum(t, r, "belepes");
        d.kilepes = datum(t, r, "kilepes");
        d.alapber = forint_tagolt(rnd_forint(t.number(r, "alapber"))) + " Ft.";
        d.szabadsag = szam_szoveg(t.number(r, "szabi"));
        // Blank or zero additional leave adds nothing: 20 days print as "20", with 5 more as
        // "20(+5)".
        if (!t.is_blank(r, "r_szabi") && t.number(r, "r_szabi") != 0)
            d.szabadsag += "(+" + szam_szoveg(t.number(r, "r_szabi")) + ")";
        out.push_back(std::move(d));
    }
    return out;
}

void Dolgozolista(Vaszon& v, const std::vector<DolgozoListaAdat>& dolgozok, const CegAdatok& ceg, Kimenet kimenet) {
    const double W = v.W(), H = v.H();
    const int alap = kimenet == Kimenet::Nyomtato ? 9 : 7;
    const int l = Vaszon::kerekit(H * 0.0176);
    const int cimke = Vaszon::kerekit(W * 0.05), ertek = Vaszon::kerekit(W * 0.35);
    const int n = static_cast<int>(dolgozok.size());
    // Rounds up: 7 employees give (7 + 2) / 3 = 3 pages. For none the division gives 0, and max
    // keeps the one page that is drawn anyway.
    const int oldalak = std::max(1, (n + kDolgozoOldalankent - 1) / kDolgozoOldalankent);
    int oldal = 1;
    int y = 0;

    auto lablec = [&](int yy) {
        v.betu(kArial, alap, false);
        v.szoveg(cimke, yy, "Oldalszám : " + std::to_string(oldalak) + "/" + std::to_string(oldal));
        v.szoveg(ertek, yy, "Készült   : " + ceg.datum.display());
    };
    // Sets the shared y to the first row and leaves the plain base font selected; the employee
    // rows rely on both.
    auto fejlec = [&] {
        v.betu(kArial, 10, false);
        Cegnev(v, Vaszon::kerekit(H * 0.02), Vaszon::kerekit(W * 0.03), ceg);
        y = Vaszon::kerekit(H * 0.09);
        v.betu(kArial, alap + 5, true);
        v.szoveg(Vaszon::kerekit(W / 2), y, "Dolgozók listája", Igazitas::Kozep);
        v.betu(kArial, alap, false);
        const int vy = y + 2 * l + Vaszon::kerekit(l / 2.0);
        v.vonal(Vaszon::kerekit(W * 0.03), vy, Vaszon::kerekit(W * 0.95), vy);
        y += 3 * l;
    };

    fejlec();
    for (int i = 0; i < n; ++i) {
        // Breaks before the 4th, 7th, ... employee rather than after the 3rd, so 6 employees end
        // on page 2 without an empty page, in step with oldalak.
        if (i > 0 && i % kDolgozoOldalankent == 0) {
            lablec(y);
            v.uj_oldal();
            ++oldal;
            fejlec();
        }
        const DolgozoListaAdat& d = dolgozok[static_cast<std::size_t>(i)];
        // A block takes 14 lines and one more for its rule. Three blocks and the 3 lines under the
        // title make 48 * 0.0176 + 0.09 = 0.935 of the height, just above the closing footer at
        // 0.95. One more line per block would give about 0.988 and run into it.
        const std::pair<const char*, std::string> sorok[] = {
            {"Dolgozó neve :", d.nev},
            {"Születési neve", d.szul_nev},
            {"Anyja neve", d.anyja},
            {"Születési idő/hely", d.szul_datum + "/" + d.szul_hely},
            {"Lakcíme", d.cim},
            {"Adószáma", d.adojel},
            {"TAJ száma", d.tajszam},
            {"Bankszámlaszám", d.bankszamla},
            {"FEOR/munkakör", d.feor + "/" + d.munkakor},
            {"Belépés dátuma", d.belepes},
            {"Kilépés dátuma/módja", d.kilepes + "/"},
            {"Alapbér", d.alapber},
            {"Szabadság/Időarányos szabadság", d.szabadsag + "/"},
            // No table field holds the education: the line stays empty.
            {"Iskolai végzettség", ""},
        };
        for (const auto& [felirat, szoveg] : sorok) {
            v.szoveg(cimke, y, felirat);
            v.szoveg(ertek, y, szoveg);
            y += l;
        }
        const int vy = y + Vaszon::kerekit(l / 2.0);
        v.vonal(Vaszon::kerekit(W * 0.03), vy, Vaszon::kerekit(W * 0.95), vy);
        y += l;
    }
    // The last page may be part empty, so its footer has a fixed height; earlier pages carry
    // theirs right under the third block.
    lablec(Vaszon::kerekit(H * 0.95));
}

namespace {

// Without an open employer this refuses; a year without an employee table just gives an empty
// list.
std::vector<DolgozoListaAdat> adatok(const shell::EmployerContext& ctx) {
    if (!ctx.data) throw Refusal("Nincs megnyitott cég.");
    const auto* t = ctx.data->table_if_exists(store::table_file(store::TableId::Szemely, ctx.ev_rovid));
    return t ? Dolgozok(*t) : std::vector<DolgozoListaAdat>{};
}

}  // namespace

// The data is read before pdf_irasa is called, so a Refusal comes before the output job starts.
bool dolgozo_lista_pdf(const shell::EmployerContext& ctx, const fs::path& fajl, Messenger& msg) {
    const auto d = adatok(ctx);
    const auto ceg = ceg_adatok(ctx);
    return pdf_irasa(fajl, kDolgozoListaMunkaCim, false, msg,
                     [&](Vaszon& v) { Dolgozolista(v, d, ceg, Kimenet::PdfMutat); });
}

bool dolgozo_lista_nyomtatas(const shell::EmployerContext& ctx, const NyomtatoGyar& nyomtato,
                             const std::string& nyomtato_nev, Messenger& msg) {
    const auto d = adatok(ctx);
    const auto ceg = ceg_adatok(ctx);
    if (nyomtatasi_munka(nyomtato, QPageLayout::Portrait,
                         [&](Vaszon& v) { Dolgozolista(v, d, ceg, Kimenet::Nyomtato); }))
        return true;
    msg.warning(nyomtato_hiba(nyomtato_nev, "A dolgozók listája"));
    return false;
}

}  // namespace ber::reports
