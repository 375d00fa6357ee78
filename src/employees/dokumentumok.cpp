/*
 * Keeps each stored document as a pair: a file in the folder kDokuMappa and a record in kDokuFile
 * that holds its name. Storing checks everything first, writes the file, then adds the record in
 * one update, and removes the file again if that update throws. Deleting goes the other way round,
 * record first. Listing reads the live records of one tax id, and the filter works on that list
 * without touching the table. The file name comes back from the table, so it passes the name check
 * before it is turned into a path to open or to remove.
 */
#include "employees/dokumentumok.hpp"

#include <algorithm>
#include <cstdio>
#include <random>
#include <system_error>

#include "common/numbers.hpp"
#include "common/text.hpp"
#include "store/catalogue.hpp"
#include "store/file_io.hpp"

namespace ber::employees {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMegnevezesHossz = 40;  // doku.dbf MEGNEVEZES

// Creates the table from its template on first use. Only storing calls it, inside its update;
// listing and deleting use table_if_exists, so merely looking at a person's documents creates no
// table.
store::DbfTable& doku_tabla(store::DataDir& dir) {
    if (auto* t = dir.table_if_exists(kDokuFile)) return *t;
    return dir.create_table(kDokuFile, store::template_image(store::TableId::Doku));
}

// A name this program gives a document file: up to eight digits, a dot and
// a known extension.
bool sajat_fajlnev(const std::string& nev) {
    // The first dot ends the number, so "12345678.pdf" has it at index 8 and passes, while a ninth
    // digit or an empty number is refused.
    const auto pont = nev.find('.');
    if (pont == std::string::npos || pont == 0 || pont > 8) return false;
    for (std::size_t i = 0; i < pont; ++i)
        if (nev[i] < '0' || nev[i] > '9') return false;
    // A second dot is refused, as in "12.x.pdf". A path separator cannot get through either:
    // before the dot it is no digit, and after it the last path part would have no extension.
    return formatum_nevbol(nev).has_value() && nev.find('.', pont + 1) == std::string::npos;
}

// The tax id and the file name are trimmed because they are compared and joined to a path. The
// record number is kept so that deletion can go straight to the record.
Dokumentum olvas(const store::DbfTable& t, std::uint32_t r) {
    Dokumentum d;
    d.rekord = r;
    d.kod = int_or_zero(t.number(r, "kod"));
    d.megnevezes = t.text(r, "megnevezes");
    d.tipus = int_or_zero(t.number(r, "tipus"));
    d.adojel = trim(t.text(r, "adojel"));
    d.file_nev = trim(t.text(r, "file_nev"));
    return d;
}

}  // namespace

const char* kiterjesztes(DokuFormatum f) {
    switch (f) {
        case DokuFormatum::Png: return "png";
        case DokuFormatum::Jpeg: return "jpg";
        case DokuFormatum::Pdf: return "pdf";
    }
    // Reached only with a value outside the enumerators; it keeps the function from ending without
    // a result.
    return "png";
}

std::optional<DokuFormatum> formatum_nevbol(const fs::path& p) {
    // The extension includes its dot, so "A.JPEG" gives ".jpeg". A name that is nothing but ".pdf"
    // has no extension for std::filesystem and yields nullopt.
    const std::string e = ascii_lower(p.extension().string());
    if (e == ".png") return DokuFormatum::Png;
    if (e == ".jpg" || e == ".jpeg") return DokuFormatum::Jpeg;
    if (e == ".pdf") return DokuFormatum::Pdf;
    return std::nullopt;
}

std::string Dokumentum::bejegyzes() const {
    char buf[16];
    // Five digits are a minimum, not a limit: 42 gives "00042", and a longer number is printed
    // whole. The buffer has room for any 32-bit int with its sign.
    std::snprintf(buf, sizeof buf, "%05d", kod);
    return std::string(buf) + "-" + trim(megnevezes);
}

std::vector<Dokumentum> doku_lista(store::DataDir& dir, const std::string& adojel) {
    std::vector<Dokumentum> out;
    const store::DbfTable* t = dir.table_if_exists(kDokuFile);
    const std::string a = trim(adojel);
    // Without the test for an empty tax id, every record with a blank adojel would match and be
    // listed as this person's.
    if (!t || a.empty()) return out;
    for (const auto r : t->live())
        if (trim(t->text(r, "adojel")) == a) out.push_back(olvas(*t, r));
    return out;
}

std::vector<Dokumentum> szurt(const std::vector<Dokumentum>& lista, const std::array<bool, 4>& szurok) {
    std::vector<Dokumentum> out;
    // The type comes from the table, so its range is tested before it is used as an index. A
    // document with a type outside 0-3 is shown under no filter.
    for (const auto& d : lista)
        if (d.tipus >= 0 && d.tipus < 4 && szurok[static_cast<std::size_t>(d.tipus)]) out.push_back(d);
    return out;
}

void dokumentum_ellenorzes(std::optional<int> tipus, const std::string& nev) {
    if (!tipus || *tipus < 0 || *tipus > 3) throw Refusal("Tipus és név megadása kötelező", "tipus");
    const std::string n = trim(nev);
    if (n.empty()) throw Refusal("Tipus és név megadása kötelező", "megnevezes");
    if (first_control_char(n)) throw Refusal("A dokumentum neve nem tartalmazhat vezérlőkaraktert.", "megnevezes");
    if (!fits_cp1250(n)) throw Refusal("A dokumentum nevében olyan betű van, amely nem tárolható.", "megnevezes");
    // Characters are counted, not bytes. After the code page check each character takes one byte
    // in code page 1250, so 40 of them just fill the field.
    if (char_count(n) > kMegnevezesHossz)
        throw Refusal("A dokumentum neve legfeljebb " + std::to_string(kMegnevezesHossz) + " karakter lehet.",
                      "megnevezes");
}

Dokumentum dokumentum_tarolas(store::DataDir& dir, const std::string& adojel, int tipus, const std::string& nev,
                              DokuFormatum formatum, const std::string& bajtok) {
    // Checked here even if the caller has done it before. All refusals down to the read-only one
    // come before the folder or the table is touched.
    dokumentum_ellenorzes(tipus, nev);
    if (trim(adojel).empty()) throw Refusal("Előbb rögzítse a dolgozót, utána tárolhat hozzá dokumentumot.");
    if (bajtok.empty()) throw Refusal("A dokumentum üres, nem tárolható.");
    if (dir.read_only()) throw Refusal("Az adatkönyvtár csak olvasásra van megnyitva, a változás nem menthető.");

    const fs::path mappa = dir.path() / kDokuMappa;
    try {
        store::create_private_directories(mappa);
    } catch (const store::IoError& e) {
        throw Refusal(e.what());
    }
    // A drawn number no file of the folder has, whatever its extension.
    std::random_device rd;
    std::mt19937 gen(rd());
    // Drawn numbers have one to eight digits and no padding, which is what sajat_fajlnev accepts;
    // a wider range would give files that can be stored but not opened.
    std::uniform_int_distribution<int> szam(1, 99999998);
    std::string fajlnev;
    for (int probak = 0;; ++probak) {
        // Ends the search after 1001 taken numbers instead of looping forever in a full folder.
        if (probak > 1000) throw Refusal("Nem található szabad fájlnév a dokumentumnak a „doku” mappában.");
        const std::string alap = std::to_string(szam(gen));
        bool foglalt = false;
        for (auto f : {DokuFormatum::Png, DokuFormatum::Jpeg, DokuFormatum::Pdf})
            foglalt = foglalt || fs::exists(mappa / (alap + "." + kiterjesztes(f)));
        if (!foglalt) {
            fajlnev = alap + "." + kiterjesztes(formatum);
            break;
        }
    }
    const fs::path fajl = mappa / fajlnev;
    try {
        // Written before the record, so the table does not refer to a file that could not be
        // created.
        store::atomic_write_file(fajl, bajtok);
    } catch (const store::IoError& e) {
        throw Refusal(e.what());
    }

    Dokumentum d;
    try {
        dir.update([&] {
            store::DbfTable& t = doku_tabla(dir);
            // Above every number the table has held, deleted records' too, so
            // a number never names two documents.
            int utolso = 0;
            // Goes over all records, not just the live ones: with 1, 2 and a deleted 3 in the
            // table, the new document gets 4.
            for (std::size_t r = 0; r < t.size(); ++r) utolso = std::max(utolso, int_or_zero(t.number(r, "kod")));
            const auto r = static_cast<std::uint32_t>(t.append());
            t.set_number(r, "kod", utolso + 1);
            t.set_text(r, "megnevezes", trim(nev));
            t.set_number(r, "tipus", tipus);
            t.set_text(r, "adojel", trim(adojel));
            t.set_text(r, "file_nev", fajlnev);
            // Read back from the table, so the caller gets the values as stored together with the
            // record number.
            d = olvas(t, r);
        });
    } catch (...) {
        // The error code overload does not throw, so a failing removal cannot replace the
        // exception being passed on.
        std::error_code ec;
        fs::remove(fajl, ec);
        throw;
    }
    return d;
}

fs::path dokumentum_fajl(const store::DataDir& dir, const Dokumentum& d) {
    if (!sajat_fajlnev(d.file_nev))
        throw Refusal("A(z) " + d.bejegyzes() + " dokumentum fájlneve („" + d.file_nev +
                      "”) nem a program által adott név, ezért nem nyitható meg.");
    return dir.path() / kDokuMappa / d.file_nev;
}

bool dokumentum_torles(store::DataDir& dir, int kod, Messenger& msg) {
    store::DbfTable* t = dir.table_if_exists(kDokuFile);
    std::optional<Dokumentum> d;
    // Looked up again by its number, since the caller's list may be older than the table.
    if (t)
        for (const auto r : t->live())
            if (int_or_zero(t->number(r, "kod")) == kod) d = olvas(*t, r);
    if (!d) throw Refusal("A dokumentum már nincs a nyilvántartásban.");
    if (!msg.ask("Dokumentum törlése", "Törli a(z) " + d->bejegyzes() + " dokumentumot?")) return false;
    dir.update([&] { dir.table(kDokuFile).set_deleted(d->rekord, true); });
    // The file goes after its record: a file nothing refers to would only
    // take room, a record without its file would be a broken document.
    if (sajat_fajlnev(d->file_nev)) {
        std::error_code ec;
        // A missing file sets no error here. A real failure is only a warning: the record is
        // already gone, and the result stays true.
        fs::remove(dir.path() / kDokuMappa / d->file_nev, ec);
        if (ec) msg.warning("A dokumentum törölve, de a fájlja („" + d->file_nev + "”) nem törölhető; a mappából kézzel törölhető.");
    }
    return true;
}

}  // namespace ber::employees
