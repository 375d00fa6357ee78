#pragma once
// The six leaving certificates drawn through the page engine: the same
// drawing into a PDF file or as print jobs.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "certificates/igazolas.hpp"
#include "common/messages.hpp"
#include "reports/page_engine.hpp"
#include "reports/print_jobs.hpp"
#include "shell/employer_context.hpp"

namespace ber::certificates {

// What every certificate prints besides the boxes: the person's data from
// the employee record, the employer's and the settings'.
struct SzemelyFej {
    std::string nev, szul_nev, anyja, szul_datum, szul_hely, cim1, cim2, adojel, tajszam, belepes, kilepes,
        munkakor, feor, ki_mod;
    std::string alapber;  // whole forints as text
    std::optional<Date> belepes_datum, kilepes_datum;
};
struct IgazolasNyomtatas {
    SzemelyFej fej;
    reports::CegAdatok ceg;
    std::string teaor;         // [CEG ADATOK] TEAOR
    std::string tb_torzsszam;  // [CEG ADATOK] TB törzsszám
    int ev = 0;                // the tax year
    Igazolas adatok;
};

// Refusal when the person is not in the employee table.
IgazolasNyomtatas nyomtatas_adatai(const shell::EmployerContext& ctx, const std::string& adojel, int sorsz,
                                   const Igazolas& adatok);

// One certificate from its first page on (portrait A4). On a printer
// (`kimenet` Nyomtato) the Courier forms are set two points (the employment
// certificate one point) larger than in a PDF.
void igazolas_rajza(reports::Vaszon& v, IgazolasFajta f, const IgazolasNyomtatas& n,
                    reports::Kimenet kimenet = reports::Kimenet::PdfMutat);

// The certificates given, in the printing order, into one PDF (each from a
// new page): false when not written (reported).
bool igazolasok_pdf(const IgazolasNyomtatas& n, const std::vector<IgazolasFajta>& fajtak,
                    const std::filesystem::path& fajl, Messenger& msg);
// Each certificate a print job of its own, portrait; the number printed (a
// printer that fails is reported and stops the rest). Every job gets its
// device from `nyomtato` as it comes, titled or not.
int igazolasok_nyomtatas(const IgazolasNyomtatas& n, const std::vector<IgazolasFajta>& fajtak,
                         const reports::NyomtatoGyar& nyomtato, const std::string& nyomtato_nev, Messenger& msg);
// The same with each print job's device made for the certificate's job
// title (leiras(f).munka_cim: "Bér-tartási ig." …), as the screens make a
// QPrinter with its document name set.
using CimesNyomtatoGyar = std::function<std::unique_ptr<QPagedPaintDevice>(const std::string& munka_cim)>;
int igazolasok_nyomtatas(const IgazolasNyomtatas& n, const std::vector<IgazolasFajta>& fajtak,
                         const CimesNyomtatoGyar& nyomtato, const std::string& nyomtato_nev, Messenger& msg);

}  // namespace ber::certificates
