#pragma once
// Sections and keys of ber1.ini that the program reads and writes. Readers
// pass the key without "=", writers with it, as the configuration routines
// expect.
namespace ber::shell::cfg {

inline constexpr const char* kIniFileName = "ber1.ini";

inline constexpr const char* kCegAdatok = "[CEG ADATOK]";
inline constexpr const char* kEgyeniVall = "[EGYENI VALL]";
inline constexpr const char* kOstermelo = "[OSTERMELO]";
inline constexpr const char* kUgyintezo = "[UGYINTEZO]";
inline constexpr const char* kBeallitasok = "[BEALLITASOK]";
inline constexpr const char* kLogo = "[LOGO]";

inline constexpr const char* kNev1 = "név1";
inline constexpr const char* kIrSzam = "ir_szám";
inline constexpr const char* kVaros = "város";
inline constexpr const char* kKozterNev = "közter név";
inline constexpr const char* kKozterJelleg = "közter jelleg";
inline constexpr const char* kHazszam = "házszám";
inline constexpr const char* kAdoszam = "adószám";
inline constexpr const char* kTeaor = "TEAOR";
// The employer's social-security registration number, printed on the
// certificate of debts deducted from wages; empty when not set.
inline constexpr const char* kTbTorzsszam = "TB törzsszám";
inline constexpr const char* kKiva = "KIVA";
inline constexpr const char* kEvAdoszam = "ev_adószám";
inline constexpr const char* kNavExport = "NAV export";
inline constexpr const char* kNyomtato = "nyomtató";

// The tax authority's import launcher, set in the working directory's
// ber1.ini: the program and the arguments it takes before the file's path.
inline constexpr const char* kNavImport = "[NAV IMPORT]";
inline constexpr const char* kImportIndito = "indító";
inline constexpr const char* kImportParameterek = "paraméterek";

}  // namespace ber::shell::cfg
