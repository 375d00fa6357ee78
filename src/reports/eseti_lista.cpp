/*
 * Filters a year's occasional payments into printable rows with running column totals, then draws
 * them as a table that repeats its header on every page. Collecting and drawing meet only in the
 * rows-and-totals structure, so the PDF and printer entry points share both steps and differ in
 * output and font size. The amount columns are tied together by index: field names, row amounts,
 * totals and headings must keep the same order. Two lookups supply display names for a cost centre
 * and a person.
 */
#include "reports/eseti_lista.hpp"

#include <QPageLayout>

#include "common/compounds.hpp"
#include "common/text.hpp"
#include "employees/employee_record.hpp"
#include "employees/sites.hpp"
#include "reports/eseti_printouts.hpp"
#include "shell/config_keys.hpp"
#include "store/catalogue.hpp"

namespace ber::reports {

namespace fs = std::filesystem;

namespace {

// A table without the field reads as empty text, and as 0 in mezo_osszeg, so tables lacking some
// columns can still be listed.
std::string mezo_szoveg(const store::DbfTable& t, std::size_t r, const char* mezo) {
    return t.has_field(mezo) ? trim(t.text(r, mezo)) : std::string();
}

Forint mezo_osszeg(const store::DbfTable& t, std::size_t r, const char* mezo) {
    return t.has_field(mezo) ? rnd_forint(t.number(r, mezo)) : 0;
}

// The band behind the totals of what was paid and what the employer owes.
const QColor kOsszesenSav(0xE6, 0xE6, 0xE6);

}  // namespace

EsetiListaAdatok eseti_lista_gyujtes(const store::DbfTable& t, const EsetiListaSzuro& sz) {
    EsetiListaAdatok out;
    // Only the contract's end is tested, though its start is printed too: a contract running from
    // 12.15 to 01.10 belongs to a January list, not a December one.
    const char* datum_mezo = sz.kifizetes_szerint ? "kifizetes" : "veg";
    for (const auto r : t.live()) {
        if (mezo_szoveg(t, r, "tipus") == "T") continue;
        const auto d = t.has_field(datum_mezo) ? employees::stored_date(t, r, datum_mezo) : std::nullopt;
        if (!d || *d < sz.tol || *d > sz.ig) continue;
        if (sz.koltseghely) {
            const std::string kh = mezo_szoveg(t, r, "koltsegh");
            // The text check must come first, because std::stoi throws on text that holds no
            // number. A row failing it drops out of a cost centre list.
            if (!is_integer_text(kh) || std::stoi(kh) != *sz.koltseghely) continue;
        }
        // The one person is kept to in both modes.
        if (sz.adojel && mezo_szoveg(t, r, "adojel") != trim(*sz.adojel)) continue;

        EsetiListaSor s;
        s.sorszam = std::to_string(mezo_osszeg(t, r, "sorszam"));
        s.datum = sz.kifizetes_szerint ? eseti_datum(t, r, "kifizetes", DatumForma::Rovid)
                                       : eseti_datum(t, r, "kezd", DatumForma::HoNap) + "-" +
                                             eseti_datum(t, r, "veg", DatumForma::HoNap);
        s.nev = Magyarkod(mezo_szoveg(t, r, "nev"));
        // Each amount is rounded before it is added, so a total is the sum of the amounts printed
        // above it.
        for (int k = 0; k < kEsetiListaOszlopok; ++k) {
            s.osszeg[k] = mezo_osszeg(t, r, kEsetiListaMezok[k]);
            out.osszesen[k] += s.osszeg[k];
        }
        out.sorok.push_back(std::move(s));
    }
    return out;
}

// ---- Drawing ------------------------------------------------------------------------

namespace {

// Lives for one drawing only: it keeps references to the list, filter and employer data, which
// must outlast it.
class ListaRajz {
public:
    ListaRajz(Vaszon& v, const EsetiListaAdatok& l, const EsetiListaSzuro& sz, const CegAdatok& ceg, Kimenet kimenet)
        : v_(v), l_(l), sz_(sz), ceg_(ceg), W_(v.W()), H_(v.H()) {
        alap_ = kimenet == Kimenet::Nyomtato ? 9 : 7;
        b_ = Vaszon::kerekit(H_ * 0.0176);
        d_ = Vaszon::kerekit(W_ * 0.061);
    }

    // Each y is the top of the next row, and fejlec returns the first one after a break. Rows may
    // start down to 3 row heights above the page's end, which gives about 35 a page, or 33 under a
    // person's name. An empty list still gets its header and zero totals.
    void rajzol() {
        int y = fejlec(false);
        for (const auto& s : l_.sorok) {
            if (y > Vaszon::kerekit(H_ - 3 * b_)) y = fejlec(true);
            sor(y, s);
            y += b_;
        }
        // The totals and the place-and-date line stay on the page.
        v_.betu(kArial, alap_, false);
        // The last line of osszesen starts at y + 3 * b_, so this tests its bottom edge. If it
        // does not fit, the whole closing block moves to a new page, under a header of its own.
        if (y + 3 * b_ + v_.sormagassag() > Vaszon::kerekit(H_ * 0.97)) y = fejlec(true);
        osszesen(y);
    }

private:
    int x(double f) const { return Vaszon::kerekit(W_ * f); }
    // The right edge of an amount column. The eleventh ends at 0.356 + 10 * 0.061 = 0.966 of the
    // width, just inside the rules' end at 0.97, so a twelfth would not fit.
    int oszlop(int k) const { return x(0.356) + k * d_; }
    void vonal(int y) { v_.vonal(x(0.03), y + Vaszon::kerekit(b_ / 2.0), x(0.97), y + Vaszon::kerekit(b_ / 2.0)); }

    // The page header down to the column headings; returns the y of the
    // first row.
    int fejlec(bool uj_oldal) {
        if (uj_oldal) v_.uj_oldal();
        v_.betu(kArial, 10, false);
        Cegnev(v_, Vaszon::kerekit(H_ * 0.02), x(0.03), ceg_);
        v_.betu(kArial, alap_ + 5, true);
        int y = Vaszon::kerekit(H_ * 0.13);
        v_.szoveg(x(0.5), y, "Eseti kifizetések listája", Igazitas::Kozep);
        // The name needs two extra rows, so the table starts 14 rows below the 0.13 mark instead
        // of 12.
        if (sz_.adojel) {
            v_.szoveg(x(0.5), y + 2 * b_, sz_.szemely_nev, Igazitas::Kozep);
            y += 4 * b_;
        } else {
            y += 2 * b_;
        }
        v_.szoveg(x(0.5), y, ceg_.lista_idoszak, Igazitas::Kozep);
        v_.meret(alap_);
        v_.szoveg(x(0.11), y + 5 * b_, sz_.koltseghely_nev, Igazitas::Kozep);
        y += 6 * b_;
        v_.szoveg(x(0.1), y, sz_.kifizetes_szerint ? "Kifizetés dátuma szerint" : "Szerződés dátuma szerint",
                  Igazitas::Kozep);
        y += b_;
        vonal(y);
        y += b_;
        v_.szoveg(x(0.05), y, "Sorszám", Igazitas::Kozep);
        v_.szoveg(x(0.11), y, sz_.kifizetes_szerint ? "Kifizetés" : "Szerződés", Igazitas::Kozep);
        v_.szoveg(x(0.21), y, "Név", Igazitas::Kozep);
        static constexpr const char* kFejek[kEsetiListaOszlopok] = {
            "Bruttó", "Adóalap", "SZJA", "Nyugdíj", "Dolg.szocadó", "Kifizetve", "TB alap", "Szoc. adó",
            "Közteher", "M.piaci", "TB jár."};
        // Headings are centred on nearly the same points where the amounts end, and both step by
        // d_, so they move together when the column width changes.
        for (int k = 0; k < kEsetiListaOszlopok; ++k) v_.szoveg(x(0.35) + k * d_, y, kFejek[k], Igazitas::Kozep);
        y += b_;
        vonal(y);
        v_.felkover(false);
        return y + b_;
    }

    void sor(int y, const EsetiListaSor& s) {
        v_.betu(kArial, alap_, false);
        v_.szoveg(x(0.06), y, s.sorszam, Igazitas::Jobb);
        v_.szoveg(x(0.13), y, s.datum, Igazitas::Jobb);
        // A long name gives way to the first amount column.
        const int nev_x = x(0.14);
        // The name may reach the first column's left edge, plus 4: at a width of 1000 that is 356
        // - 61 + 4 - 140 = 159.
        v_.szoveg(nev_x, y, v_.elfer(s.nev, oszlop(0) - d_ + 4 - nev_x));
        v_.felkover(true);
        for (int k = 0; k < kEsetiListaOszlopok; ++k)
            v_.szoveg(oszlop(k), y, forint_tagolt(s.osszeg[k]), Igazitas::Jobb);
    }

    void osszesen(int y) {
        vonal(y);
        v_.betu(kArial, alap_, true);
        const int sy = y + b_;
        v_.szoveg(x(0.21), sy, "Összesen :", Igazitas::Kozep);
        // From "Kifizetve" on, on the shaded band.
        v_.kitolt(oszlop(4) + 2, sy - 1, oszlop(kEsetiListaOszlopok - 1) + 2, sy + b_, kOsszesenSav);
        for (int k = 0; k < kEsetiListaOszlopok; ++k)
            v_.szoveg(oszlop(k), sy, forint_tagolt(l_.osszesen[k]), Igazitas::Jobb);
        y += 2 * b_;
        vonal(y);
        v_.felkover(false);
        v_.szoveg(x(0.03), y + b_, ceg_.lista_helyseg + ", " + ceg_.datum.display());
    }

    Vaszon& v_;
    const EsetiListaAdatok& l_;
    const EsetiListaSzuro& sz_;
    const CegAdatok& ceg_;
    double W_, H_;
    int alap_ = 7, b_ = 0, d_ = 0;
};

}  // namespace

void Esetilista(Vaszon& v, const EsetiListaAdatok& lista, const EsetiListaSzuro& szuro, const CegAdatok& ceg,
                 Kimenet kimenet) {
    ListaRajz(v, lista, szuro, ceg, kimenet).rajzol();
}

// ---- For the screens and ber-cli ----------------------------------------------------

std::string koltseghely_neve(const shell::EmployerContext& ctx, int szam) {
    if (!ctx.data) return {};
    for (const auto& h : employees::hely_lista(*ctx.data, employees::HelyFajta::Koltseghely))
        if (h.szam == szam) return Magyarkod(trim(h.megnevezes));
    return {};
}

// The employee table wins over the payments: a match there ends the search, even if the payments
// carry another name for the same tax id.
std::string szemely_neve(const shell::EmployerContext& ctx, const std::string& adojel) {
    if (!ctx.data) return {};
    const std::string a = trim(adojel);
    if (const auto* sz = ctx.data->table_if_exists(store::table_file(store::TableId::Szemely, ctx.ev_rovid)))
        if (const auto r = sz->locate({{"adojel", a}})) return Magyarkod(jonev(sz->raw_text(*r, "nev")));
    if (const auto* e = ctx.data->table_if_exists(eseti_fajl(ctx)))
        if (const auto r = e->locate({{"adojel", a}})) return Magyarkod(mezo_szoveg(*e, *r, "nev"));
    return {};
}

namespace {

// Refuses without an open employer, whereas the name lookups above return an empty text in that
// case.
EsetiListaAdatok gyujtes(const shell::EmployerContext& ctx, const EsetiListaSzuro& szuro) {
    if (!ctx.data) throw Refusal("Nincs megnyitott cég.");
    const auto* t = ctx.data->table_if_exists(eseti_fajl(ctx));
    return t ? eseti_lista_gyujtes(*t, szuro) : EsetiListaAdatok{};
}

}  // namespace

bool eseti_lista_pdf(const shell::EmployerContext& ctx, const EsetiListaSzuro& szuro, const fs::path& fajl,
                     Messenger& msg) {
    const auto lista = gyujtes(ctx, szuro);
    const auto ceg = ceg_adatok(ctx);
    return pdf_irasa(fajl, kEsetiListaMunkaCim, true, msg,
                     [&](Vaszon& v) { Esetilista(v, lista, szuro, ceg, Kimenet::PdfMutat); });
}

bool eseti_lista_nyomtatas(const shell::EmployerContext& ctx, const EsetiListaSzuro& szuro,
                           const NyomtatoGyar& nyomtato, const std::string& nyomtato_nev, Messenger& msg) {
    const auto lista = gyujtes(ctx, szuro);
    const auto ceg = ceg_adatok(ctx);
    if (nyomtatasi_munka(nyomtato, QPageLayout::Landscape,
                         [&](Vaszon& v) { Esetilista(v, lista, szuro, ceg, Kimenet::Nyomtato); }))
        return true;
    msg.warning(nyomtato_hiba(nyomtato_nev, "Az eseti kifizetések listája"));
    return false;
}

}  // namespace ber::reports
