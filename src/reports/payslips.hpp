#pragma once
// Payslips for the screens and ber-cli: the preview of a computed month
// sheet, the payslips of a stored month into one PDF, filed one per employee
// and period in the employer's "doku" folder, or printed, and the copies made
// right after a payroll is stored.
//
// None of these opens a dialog: problems (a missing logo, a folder or file
// that cannot be written, a printer that is gone) are reported through the
// Messenger in Hungarian, and one failed file never stops or undoes the
// others. A month without a stored payroll, or a selection that matches no
// stored block, is a Refusal. A QGuiApplication must exist (GuiAlkalmazas).
#include <QImage>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/messages.hpp"
#include "payroll/havi_lap.hpp"
#include "reports/payslip_printout.hpp"
#include "reports/print_jobs.hpp"
#include "shell/employer_context.hpp"
#include "shell/masolatok.hpp"

class QPagedPaintDevice;

namespace ber::reports {

// The frame of the employer's payslips for `honap`: employer header, period
// "20yy Hónapnév", town of [CEG ADATOK], today's date, and the logo of [LOGO]
// (a logo that is configured but missing, unreadable or not a JPEG is
// reported and left out).
BerjegyzekKeret berjegyzek_keret(const shell::EmployerContext& ctx, int honap, Kimenet kimenet, Messenger& msg);

// ---- Preview of a computed sheet ("BÉRJEGYZÉK ELŐNÉZET") -------------------

// Into a PDF file: `fajl`, or a new temporary name in the working directory
// (removed at the next start). Returns the file, or nullopt when it could not
// be written (reported).
std::optional<std::filesystem::path> elonezet_pdf(const shell::EmployerContext& ctx, const payroll::HaviLap& lap,
                                                  int honap, Messenger& msg, std::filesystem::path fajl = {});
// As page images at `dpi` dots per inch.
std::vector<QImage> elonezet_kepek(const shell::EmployerContext& ctx, const payroll::HaviLap& lap, int honap,
                                   Messenger& msg, double dpi = 96);

// ---- A stored month ---------------------------------------------------------

// Whose payslips: a tax id, and optionally the relationship number and the
// first day of the period. An empty list means everybody in the month.
struct Kijeloles {
    std::string adojel;
    std::optional<int> sorsz;
    std::optional<int> tol;
};

// The months (1-12) of the employer's year that have a stored payroll.
std::vector<int> tarolt_honapok(const shell::EmployerContext& ctx);

// A stored month in brief, for the home screen: how many people were paid
// (a person with two relationships or two periods counts once), the gross
// (the paid-out lines) and the net (paid in cash and by transfer).
struct HaviOsszesito {
    int honap = 0;
    int letszam = 0;
    Forint brutto = 0;
    Forint netto = 0;
};
std::vector<HaviOsszesito> havi_osszesitok(const shell::EmployerContext& ctx);

// The stored payslips of a month in the month file's order, one per block:
// the name as stored and the block's selection. Refusal when the month has
// no stored payroll.
struct TaroltBerjegyzek {
    std::string nev;
    Kijeloles kijeloles;
};
std::vector<TaroltBerjegyzek> tarolt_berjegyzekek(const shell::EmployerContext& ctx, int honap);

// All selected payslips of the month, in the month file's order, into one
// PDF (each statement starts on a new page). Returns how many were written;
// 0 when the file could not be written (reported).
int havi_berjegyzekek_pdf(const shell::EmployerContext& ctx, int honap, const std::vector<Kijeloles>& kik,
                          const std::filesystem::path& fajl, Messenger& msg);

// Files each selected payslip in <data directory>/doku (created when
// missing) as archiv_fajlnev names it, durably and with one flush for the
// batch (store::FileBatch): every file written whole under a temporary name,
// all flushed, then renamed into place. The files that could not be filed
// are named in one message; none of them is left half-written under its
// name. Returns the files written.
std::vector<std::filesystem::path> havi_berjegyzekek_archiv(const shell::EmployerContext& ctx, int honap,
                                                            const std::vector<Kijeloles>& kik, Messenger& msg);

// The archive name: "<adojel>_<month>.pdf"; when the person has more than
// one block in the month (two relationships, or two periods of one), the
// relationship number and the period are added so that none overwrites
// another: "<adojel>_<month>_<sorsz>_<first day>-<last day>.pdf". A name
// that would lead out of the folder is refused (store::inside_folder).
std::filesystem::path archiv_fajlnev(const std::filesystem::path& adat_konyvtar, const std::string& adojel,
                                     int honap, int sorsz, int F, int L, bool tobb_blokk);

// Prints the selected payslips, one print job per statement, portrait (the
// device's document name is the job title kBerjegyzekMunkaCim).
// Returns how many were printed; a printer that cannot start a job is
// reported with `nyomtato_nev` and nothing more is printed.
int havi_berjegyzekek_nyomtatas(const shell::EmployerContext& ctx, int honap, const std::vector<Kijeloles>& kik,
                                const NyomtatoGyar& nyomtato, const std::string& nyomtato_nev, Messenger& msg);

// ---- Right after a payroll is stored ----------------------------------------

// What [BEALLITASOK] asks for after a store (shell/masolatok.hpp).
using shell::RogzitesUtaniMasolatok;
using shell::rogzites_utani_masolatok;

// Makes those copies of the stored period (tax id, relationship number, first
// and last day) of `honap`: the filed PDF, then the printed copies, one
// print job each, when a printer is given. Failures are reported; the stored
// payroll is never touched. Returns the filed PDF when one was written.
std::optional<std::filesystem::path> rogzites_utan(const shell::EmployerContext& ctx, int honap,
                                                   const std::string& adojel, int sorsz, int F, int L, Messenger& msg,
                                                   const NyomtatoGyar& nyomtato = {},
                                                   const std::string& nyomtato_nev = {});

}  // namespace ber::reports
