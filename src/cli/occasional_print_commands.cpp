// ber-cli occasional print: the printouts of occasional payments into PDF
// files - the vouchers of chosen payments, the annual certificates of chosen
// persons and the list of the payments over a date range.
#include <filesystem>

#include "cli/cli.hpp"
#include "cli/modul.hpp"
#include "common/dates.hpp"
#include "common/text.hpp"
#include "reports/eseti_lista.hpp"
#include "reports/eseti_printouts.hpp"
#include "store/file_io.hpp"

namespace ber::cli {
namespace {

namespace fs = std::filesystem;

// "3,5,7" -> its items, trimmed; an empty item is a usage error.
std::vector<std::string> vesszovel(const std::string& s, const char* mi) {
    // Each pass cuts the text between b and the next comma, or up to the end when no comma is
    // left. "3, 5" gives e = 1 and "3", then b = 2, e = npos and "5", which ends the loop. Empty
    // text or a trailing comma still yields one last empty item, so both are refused.
    std::vector<std::string> out;
    for (std::size_t b = 0, e = 0; e != std::string::npos; b = e + 1) {
        e = s.find(',', b);
        const std::string t = trim(s.substr(b, e == std::string::npos ? e : e - b));
        if (t.empty()) throw UsageError(std::string("üres elem a(z) ") + mi + " listájában: " + s);
        out.push_back(t);
    }
    return out;
}

fs::path pdf_cel(const Args& a) { return fs::absolute(fs::u8path(a.required("pdf"))); }

// The path goes to the output after a successful print; otherwise the exit code alone tells of the
// refusal, and any explanation has to come from the messenger.
int kesz(Io& io, const fs::path& cel, bool irva) {
    if (!irva) return kRefused;
    io.out << store::display_path(cel) << "\n";
    return kOk;
}

// The numbers and the target path are checked before the employer is opened, so a usage error
// costs no data access.
int voucher(const Args& a, Io& io) {
    std::vector<int> sorszamok;
    for (const auto& s : vesszovel(a.word(0), "sorszámok")) sorszamok.push_back(whole_arg(s, 1, 999999, "sorszám"));
    const fs::path cel = pdf_cel(a);
    reports::GuiAlkalmazas gui;
    auto e = open_employer_for(a, io);
    return kesz(io, cel, reports::eseti_kifizetesek_pdf(e->ctx, sorszamok, cel, io.msg) > 0);
}

int certificate(const Args& a, Io& io) {
    const auto adojelek = vesszovel(a.word(0), "adóazonosító jelek");
    const std::string rend = a.option("order").value_or("nev");
    // The accepted orders come from the reports module, but the message below spells them out, so
    // a new order has to be added there too.
    if (std::find(reports::kIgazolasRendek.begin(), reports::kIgazolasRendek.end(), rend) ==
        reports::kIgazolasRendek.end())
        throw UsageError("az --order értéke nev, sorszam, veg vagy adojel lehet");
    const fs::path cel = pdf_cel(a);
    reports::GuiAlkalmazas gui;
    auto e = open_employer_for(a, io);
    return kesz(io, cel, reports::eseti_igazolasok_pdf(e->ctx, adojelek, rend, cel, io.msg) > 0);
}

// required() is called for its check and its result is dropped; the dereference of the optional
// date relies on it.
Date kotelezo_datum(const Args& a, const char* nev) {
    a.required(nev);
    return *datum_opcio(a, nev);
}

int list(const Args& a, Io& io) {
    reports::EsetiListaSzuro sz;
    sz.tol = kotelezo_datum(a, "from");
    sz.ig = kotelezo_datum(a, "to");
    // Equal dates pass, which gives a one-day list.
    if (sz.ig < sz.tol) throw UsageError("a --to dátuma nem lehet korábbi a --from dátumánál");
    const std::string szerint = a.option("by").value_or("contract");
    if (szerint != "contract" && szerint != "payment")
        throw UsageError("a --by értéke contract (szerződés dátuma) vagy payment (kifizetés dátuma) lehet");
    sz.kifizetes_szerint = szerint == "payment";
    const auto kh = a.option("cost-centre");
    if (kh) sz.koltseghely = whole_arg(*kh, 1, 99, "költséghely");
    if (const auto p = a.option("person")) sz.adojel = trim(*p);
    const fs::path cel = pdf_cel(a);

    reports::GuiAlkalmazas gui;
    auto e = open_employer_for(a, io);
    // The name lookup needs the open employer, so it can't join the argument checks above. An
    // empty name counts as an unknown cost centre. kh can be dereferenced because koltseghely is
    // set from it.
    if (sz.koltseghely) {
        sz.koltseghely_nev = reports::koltseghely_neve(e->ctx, *sz.koltseghely);
        if (sz.koltseghely_nev.empty()) throw Refusal("Nincs " + *kh + " számú költséghely.");
    }
    if (sz.adojel) {
        sz.szemely_nev = reports::szemely_neve(e->ctx, *sz.adojel);
        if (sz.szemely_nev.empty()) throw Refusal("Nincs " + *sz.adojel + " adóazonosító jelű dolgozó.");
    }
    return kesz(io, cel, reports::eseti_lista_pdf(e->ctx, sz, cel, io.msg));
}

}  // namespace

// Two command names lead to voucher, so a change there alters both.
Munkak occasional_print_munkak() {
    return {
        {"occasional print voucher", voucher},
        {"occasional copy", voucher},
        {"occasional print certificate", certificate},
        {"occasional print list", list},
    };
}

}  // namespace ber::cli
