#pragma once
// The printouts of occasional payments (eseti<yy>.dbf): the voucher of one
// payment ("Másolat") and the annual certificate of one person ("Igazolás")
// with the totals the person needs for the income tax return, grouped by
// kind of income. The figures are gathered into plain structs apart from the
// drawing; the wrappers put the documents into one PDF file or print them,
// one print job each.
//
//   karton_fej, eseti_bizonylat          the person header, the voucher's figures
//   igazolas_sorok, igazolas_osszesites  the certificate's rows and totals
//   Esetikifizetes, Esetiigazolas        drawing one voucher / one certificate
//   eseti_kifizetesek_pdf/_nyomtatas     the vouchers of chosen payments
//   eseti_igazolasok_pdf/_nyomtatas      the certificates of chosen persons
//
// The wrappers open no dialog: a person missing from the employee table is
// reported through the Messenger ("Hiányzó személyi adatok") and printed
// with what the payment holds; a payment or person that has no record is a
// Refusal before anything is written. A QGuiApplication must exist
// (GuiAlkalmazas).
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/messages.hpp"
#include "common/numbers.hpp"
#include "employees/sites.hpp"
#include "occasional/eseti_tabla.hpp"
#include "reports/page_engine.hpp"
#include "reports/print_jobs.hpp"
#include "shell/employer_context.hpp"
#include "store/dbf_table.hpp"

namespace ber::reports {

inline constexpr const char* kEsetiKifizetesMunkaCim = "Bér-eseti kifizetés";
inline constexpr const char* kEsetiIgazolasMunkaCim = "Bér-eseti igazolás";
inline constexpr const char* kHianyzoSzemelyiAdatok = "Hiányzó személyi adatok";

// The year's occasional payment table of the employer ("eseti26.dbf").
using occasional::eseti_fajl;

// A date of a payment record as the printouts show it: "yyyy.mm.dd",
// "yy.mm.dd" or "mm.dd"; empty for an empty date (blank or the zero date).
enum class DatumForma { Teljes, Rovid, HoNap };
std::string eseti_datum(const store::DbfTable& eseti, std::size_t rec, const char* mezo, DatumForma forma);

// The person header (karton_fej) of a voucher or certificate. The name is
// the payment's own; the rest comes from the employee table's record of the
// same tax id.
struct KartonFej {
    std::string nev;        // the payment's stored name
    std::string szul_nev;   // birth name
    std::string anyja;      // mother's name (certificate only)
    std::string szul_ido;   // "yyyy.mm.dd" from the tax id (certificate only)
    std::string szul_hely;  // place of birth
    std::string cim1;       // postcode and town
    std::string cim2;       // street, house number, floor, door
    std::string adojel;
};

// The header of payment record `rec`. `szemely` is the employee table (null
// when the employer has none). Without an employee of that tax id the
// message "Hiányzó személyi adatok" is reported and only the name, the tax
// id and, on a certificate, the date of birth are filled.
KartonFej karton_fej(const store::DbfTable& eseti, std::size_t rec, const store::DbfTable* szemely, bool igazolas,
                     Messenger& msg);

// The figures of one payment's voucher.
struct EsetiBizonylat {
    std::string sorszam;
    std::string kifizetes;   // "yyyy.mm.dd", empty while unpaid
    std::string idotartam;   // contract start and end, "yyyy.mm.dd - yyyy.mm.dd"
    Forint brutto = 0, a_koltseg = 0, am_koltseg = 0, adoalap = 0, nyugdij = 0, szoc_hoz = 0, kiva = 0,
           eu_jar = 0, tbjar = 0, szja = 0, kozteher = 0, kedv_25 = 0, kedv_30 = 0, levonas = 0, netto = 0;
    std::string lev_megnev;        // another modifier's name; empty when none
    std::string koltseghely;       // cost centre name; empty when none
    std::string adoalap_szazalek;  // the tax base percentage of the stored rates
    std::string adozas_modja;      // "Egyszerűsített foglalkoztatás", "Összevonandó", ...
    std::string megjegyzes;
    bool torolt = false;           // marked deleted ("T")
};

// The voucher of payment record `rec`; `koltseghelyek` are the employer's
// cost centres (for the name of the payment's one).
EsetiBizonylat eseti_bizonylat(const store::DbfTable& eseti, std::size_t rec,
                               const std::vector<employees::HelyTetel>& koltseghelyek);

// Kinds of income on the certificate, in the order their totals print.
enum class JovedelemCsoport {
    Onallo,          // independent activity
    MasNemOnallo,    // other non-independent activity (income code 364)
    NemOnallo,       // non-independent activity
    Egyszerusitett,  // simplified employment (income code 500)
};
inline constexpr int kJovedelemCsoportok = 4;

// One payment on the certificate.
struct IgazolasSor {
    std::string kifizetes;   // "yy.mm.dd", empty while unpaid
    Forint brutto = 0;
    Forint adomentes = 0;    // gross minus tax base
    Forint adoalap = 0, szja = 0, tbjar = 0, eu_jar = 0;
    Forint koltseg = 0;      // taxable and tax-free expenses
    Forint netto = 0;
    std::string megjegyzes;  // "(sorszam)mm.dd-mm.dd" and the remark
    JovedelemCsoport csoport = JovedelemCsoport::NemOnallo;
    int napok = 0;           // days of the legal relation (0 when a date is missing)
    bool szakkepzettseg_nelkul = false;  // work needing no qualification (FEOR "9")
};

// The sort orders of the payment list that the certificate's rows follow.
inline constexpr std::array<const char*, 4> kIgazolasRendek = {"nev", "sorszam", "veg", "adojel"};

// Every payment of `adojel` not marked deleted, in the order of the field
// `rend` (one of kIgazolasRendek; Refusal for another).
std::vector<IgazolasSor> igazolas_sorok(const store::DbfTable& eseti, const std::string& adojel,
                                        const std::string& rend = "nev");

struct CsoportOsszeg {
    Forint brutto = 0, koltseg = 0, adoalap = 0, szja = 0;
};
struct IgazolasOsszesites {
    std::array<CsoportOsszeg, kJovedelemCsoportok> csoport{};  // by JovedelemCsoport
    // Days of simplified employment: work needing a qualification, and not.
    int napok_szakkepzett = 0, napok_szakkepzetlen = 0;
    Forint szja = 0;  // the income tax of every row
};
IgazolasOsszesites igazolas_osszesites(const std::vector<IgazolasSor>& sorok);

struct IgazolasAdatok {
    KartonFej fej;
    std::vector<IgazolasSor> sorok;
    IgazolasOsszesites osszesen;
};

// What both printouts draw around the figures: the employer's header, the
// year, the town and date of the signature block, the activity code under
// the certificate's title, and the output (the certificate's line step is
// larger in PDF than on the printer).
struct EsetiKeret {
    CegAdatok ceg;
    std::string lista_alcim;  // [CEG ADATOK] TEAOR
    Kimenet kimenet = Kimenet::PdfMutat;
};
EsetiKeret eseti_keret(const shell::EmployerContext& ctx, Kimenet kimenet);

// Draws one voucher (portrait) / one certificate (landscape) from the
// surface's current page on; the caller starts a new page between documents.
void Esetikifizetes(Vaszon& v, const KartonFej& fej, const EsetiBizonylat& b, const EsetiKeret& k);
void Esetiigazolas(Vaszon& v, const IgazolasAdatok& ig, const EsetiKeret& k);

// ---- The chosen payments and persons ------------------------------------------

// The vouchers of the payments of these sequence numbers, in this order, into
// one PDF (each on a new page). Refusal when one has no payment. Returns how
// many were written; 0 when the file could not be written (reported) or
// nothing was chosen.
int eseti_kifizetesek_pdf(const shell::EmployerContext& ctx, const std::vector<int>& sorszamok,
                          const std::filesystem::path& fajl, Messenger& msg);
// The same on the printer, one print job per voucher; a printer that cannot
// start a job is reported with `nyomtato_nev` and nothing more is printed.
// Returns how many were printed.
int eseti_kifizetesek_nyomtatas(const shell::EmployerContext& ctx, const std::vector<int>& sorszamok,
                                const NyomtatoGyar& nyomtato, const std::string& nyomtato_nev, Messenger& msg);

// The persons of the chosen payments, each once, in the order chosen
// (certificates are made per person however many of their rows are chosen).
// Refusal when a sequence number has no payment.
std::vector<std::string> igazolas_szemelyei(const shell::EmployerContext& ctx, const std::vector<int>& sorszamok);

// The certificates of these persons (tax ids; each person once), their rows
// in the order `rend`, into one PDF (each certificate from a new page).
// Refusal when a person has no payment that is not deleted. Returns how
// many certificates were written; 0 when the file could not be written
// (reported) or nobody was chosen.
int eseti_igazolasok_pdf(const shell::EmployerContext& ctx, const std::vector<std::string>& adojelek,
                         const std::string& rend, const std::filesystem::path& fajl, Messenger& msg);
// The same on the printer, one print job per certificate.
int eseti_igazolasok_nyomtatas(const shell::EmployerContext& ctx, const std::vector<std::string>& adojelek,
                               const std::string& rend, const NyomtatoGyar& nyomtato,
                               const std::string& nyomtato_nev, Messenger& msg);

}  // namespace ber::reports
