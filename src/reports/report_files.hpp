#pragma once
// Files around the printouts: temporary PDF names and their clean-up, the
// printer choice kept in ber1.ini, and showing a finished PDF.
#include <filesystem>
#include <string>
#include <vector>

#include "common/messages.hpp"

namespace ber::reports {

// tmpfilenev: a new name "_<n>.pdf" (n a random whole number below
// 99,999,999, no leading zeros) of no existing file in `dir`. Returns the
// full path in `dir`.
std::filesystem::path tmpfilenev(const std::filesystem::path& dir);

// Deletes the temporary files of `dir`: every "*.tmp" and every "_*.pdf".
// Deletetmp spares "BER.TMP" (`kimel_ber_tmp`); the start-up clean-up does
// not. Returns how many were deleted; files that cannot be deleted stay.
int deletetmp(const std::filesystem::path& dir, bool kimel_ber_tmp = true);

// nyomi_setup: stores the printer chosen on the printer dialog (empty when
// the dialog was cancelled, leaving the system default in force at the next
// start). Every "nyomtató=" line of the working directory's ber1.ini is
// replaced (one is appended when there is none), and the key is also set in
// [BEALLITASOK] of the employer's ber1.ini when `ceg_ini` is not empty.
// Refusal when a file cannot be written or the name has a character code
// page 1250 cannot hold.
void nyomi_setup(const std::filesystem::path& munka_konyvtar, const std::filesystem::path& ceg_ini,
                 const std::string& nyomtato);

// nyomi_betolt: the stored printer among `telepitett` (the names of the
// system's printers); empty when none is stored, the stored name is longer
// than 30 characters, or no installed printer has that name - the system
// default printer stays current then.
std::string nyomi_betolt(const std::filesystem::path& munka_konyvtar, const std::vector<std::string>& telepitett);

// Opens a finished PDF in `olvaso` (a program, started with the file as its
// argument, not waited for) or, when that is empty, in the desktop's PDF
// viewer. A viewer that cannot be started leaves the file on disk and is
// reported through `msg`.
void pdf_megmutatas(const std::filesystem::path& pdf, const std::string& olvaso, Messenger& msg);

}  // namespace ber::reports
