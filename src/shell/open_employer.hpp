#pragma once
// Opening an employer's data (file_nyitasok): prepares the tables of the data
// directory, brings older tables up to the current structure, seeds the
// catalogue, completes the employment-type file and loads the employer's
// identity and pick lists into the context. Every change to the tables is
// committed as one unit after all of them have been read and checked; a
// damaged table stops the opening before anything is written.
#include <string>
#include <vector>

#include "common/messages.hpp"
#include "shell/employer_context.hpp"

namespace ber::shell {

// The directory is not an employer's (no szemely.dbf, no ber1.ini with the
// employer's identity): opening it would make one of it. Nothing was created.
class NotAnEmployerError : public Refusal {
public:
    using Refusal::Refusal;
};

struct OpenReport {
    std::vector<std::string> changes;  // what was upgraded or created, in Hungarian
    bool recovered = false;            // an interrupted commit was completed
    bool read_only = false;
    std::vector<std::string> missing;  // files an employer with data lacks
};

struct OpenOptions {
    // Open without the writer lock and without upgrading anything (another
    // program is working on the directory, or the directory is read-only).
    bool read_only = false;
    // Files missing from an employer with data are accepted as empty (the
    // payroll runs without asking again).
    bool accept_missing_tables = false;
};

// ctx.munka_konyvtar, ctx.adat_konyvtar and ctx.ev_rovid must be set. On
// success ctx.data holds the open directory. Before anything is written the
// directory must be an employer's (NotAnEmployerError), its ber1.ini must
// read as a configuration file and every table, month files included, must
// be sound (Refusal or DbfError naming the file). Opened read-only, the
// messenger says when the directory cannot be written or an interrupted
// save is still waiting to be finished.
OpenReport file_nyitasok(EmployerContext& ctx, Messenger& msg, const OpenOptions& opt = {});

// The pick lists of the context (cost centres, sites, the modifier
// catalogue) from the tables as they are now; opening loads them, and so does
// whatever changed those tables while the employer stays open.
void load_lists(EmployerContext& ctx);

// The employer's identity from [CEG ADATOK] of ber1.ini (name, address lines,
// tax number without hyphens) and the export directory; printouts reload it
// before they start, as the INI editor may have changed it.
void load_identity(EmployerContext& ctx);

}  // namespace ber::shell
