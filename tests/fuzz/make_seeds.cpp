// Writes the small seed corpora of the fuzz targets with the engine's own
// writers, so the seeds are exactly what the program produces:
//   fuzz_make_seeds <dir>   ->  <dir>/fuzz_dbf/seed-*.dbf, <dir>/fuzz_ini/seed-*.ini,
//                               <dir>/fuzz_journal/seed-*.jnl, <dir>/fuzz_declaration/seed-*
// Crash reproducers live next to them as regress-* files and are kept.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "declarations/forms.hpp"
#include "declarations/imp_import.hpp"
#include "declarations/xml_import.hpp"
#include "shell/ini_file.hpp"
#include "store/dbf_table.hpp"
#include "store/journal.hpp"

using namespace ber;
using namespace ber::store;
namespace fs = std::filesystem;

namespace {

// The date given to file_image instead of the current day, so the seeds do not change with the day
// they are made.
const Date kToday{2026, 3, 31};

// Missing directories are created and an existing file of the same name is replaced. Binary mode
// matters because the ini and journal seeds hold \r\n, \n and a lone \r, which text mode would
// alter on Windows.
void write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    std::printf("%s (%zu bytes)\n", p.string().c_str(), bytes.size());
}

// Every field type, a deleted record and a blank one.
std::string employees() {
    DbfTable t = DbfTable::parse("dolgozo.dbf", DbfTable::empty_image({{"NEV", FieldType::Character, 20, 0},
                                                                        {"TAJ", FieldType::Character, 9, 0},
                                                                        {"SZULDAT", FieldType::Date, 8, 0},
                                                                        {"BER", FieldType::Numeric, 10, 2},
                                                                        {"ORA", FieldType::Float, 5, 1},
                                                                        {"AKTIV", FieldType::Logical, 1, 0}}));
    auto r = t.append();
    t.set_text(r, "NEV", "Kovács Őrs");
    t.set_text(r, "TAJ", "123456788");
    t.set_date(r, "SZULDAT", Date{1980, 2, 29});
    t.set_number(r, "BER", 450000);
    t.set_number(r, "ORA", 7.5);
    t.set_logical(r, "AKTIV", true);
    r = t.append();
    t.set_text(r, "NEV", "Árva Űrsula");
    t.set_number(r, "BER", -12.25);
    t.set_logical(r, "AKTIV", false);
    t.set_deleted(r, true);
    t.append();
    return t.file_image(kToday);
}

// No records at all.
std::string empty() { return DbfTable::empty_image({{"KOD", FieldType::Numeric, 3, 0}}) + '\x1A'; }

// A character field longer than 255 (length high byte in the decimals byte).
std::string long_text() {
    // 300 is 0x012C: the length byte holds 0x2C (44) and the decimals byte 1. A reader that used
    // the length byte alone would take the field for 44 characters and look for SORSZ in the wrong
    // place.
    DbfTable t = DbfTable::parse("megj.dbf", DbfTable::empty_image({{"MEGJ", FieldType::Character, 300, 0},
                                                                     {"SORSZ", FieldType::Numeric, 4, 0}}));
    const auto r = t.append();
    t.set_text(r, "MEGJ", "Megjegyzés: túlóra áthozva a múlt hónapról.");
    t.set_number(r, "SORSZ", 1);
    return t.file_image(kToday);
}

// A Visual FoxPro style header: version 0x30 and the 263-byte backlink area
// between the terminator and the first record.
std::string foxpro() {
    DbfTable t = DbfTable::parse("fox.dbf", DbfTable::empty_image({{"NEV", FieldType::Character, 8, 0},
                                                                    {"OSSZEG", FieldType::Numeric, 8, 2}}));
    const auto r = t.append();
    t.set_text(r, "NEV", "Tóth");
    t.set_number(r, "OSSZEG", 1234.5);
    std::string img = t.file_image(kToday);
    // Bytes 8 and 9 hold the header length, low byte first; the casts keep a byte of 0x80 or more
    // from turning negative. The length is read before the insertion because it is also the offset
    // at which the records begin.
    const std::size_t header = static_cast<unsigned char>(img[8]) | static_cast<unsigned char>(img[9]) << 8;
    img.insert(header, std::string(263, '\0'));
    img[0] = 0x30;
    // The records now start 263 bytes later, so the stored length must grow too, or a reader would
    // take the zero bytes for records. With the usual 32 bytes, two descriptors of 32 and a
    // terminator, 97 becomes 360 (0x0168), stored as 0x68 and 0x01.
    img[8] = static_cast<char>((header + 263) & 0xFF);
    img[9] = static_cast<char>((header + 263) >> 8);
    return img;
}

// The sections and keys are those the probes of fuzz_ini.cpp look for, so its writes meet existing
// entries: KIVA changes from N to I, while the tax number is written with the value it already
// has.
std::string ini_crlf() {
    return shell::IniFile::encode({"[CEG ADATOK]", "cégnév=Példa Építő Kft.", "adószám=12345676-2-41",
                                   "KIVA=N", "", "[BEALLITASOK]", "nyomtató=         Iroda HP",
                                   "utolsó hónap=2026.03."});
}

// These bytes are already in code page 1250 and bypass IniFile::encode. The lone "[" and "=" are
// the section and key of the last probe in fuzz_ini.cpp.
std::string ini_odd() {
    // LF only, a key without "=", a repeated section, a bad tax number.
    return "; megjegyz\xE9s\n[CEG ADATOK]\nad\xF3sz\xE1m\n[CEG ADATOK]\nad\xF3sz\xE1m=12345678-1-12\n"
           "KIVA=I\r[\n=\n";
}

std::string journal_small() {
    return encode_journal({{JournalEntry::Op::Write, "DOLGOZO.DBF", 0, std::string("\x03\x7E\x03\x1F", 4)},
                           {JournalEntry::Op::SetSize, "DOLGOZO.DBF", 451, {}}});
}

// For Rename the last member holds the old name, which must be a plain file name like the new one,
// or the check in fuzz_journal.cpp fails. SetSize is not among these entries; journal_small has
// it.
std::string journal_all_ops() {
    return encode_journal({{JournalEntry::Op::Replace, "alkalm.26", 0, "1;Kovács Őrs;2026.03.01.\r\n"},
                           {JournalEntry::Op::Write, "ber1.ini", 14, "KIVA=I"},
                           {JournalEntry::Op::Remove, "ideig.dbf", 0, {}},
                           {JournalEntry::Op::Rename, "HONAP03.DBF", 0, "~ber-1-HONAP03.DBF"}});
}

}  // namespace

// A main sheet and an employee sheet with the texts that need care.
std::string declaration_xml() {
    using namespace ber::declarations;
    XmlImport doc;
    doc.abev = abev_fejlec(kUrlap08Fo);
    Nyomtatvany fo = nyomtatvany(kUrlap08Fo);
    fo.informacio.adozo = {cegnev_szoveg("Kiss & Fia \"Építő\" Bt's"), "12345678", {"8123456789"}};
    fo.informacio.tol = "20260301";
    fo.informacio.ig = "20260331";
    fo.informacio.megjegyzes = cegnev_szoveg("Kiss & Fia");
    fo.mezo("0A0001C026A", "");
    fo.mezo("0B0001D0020DA", "40");
    // push_back stores a copy, so fo can still supply the taxpayer of the employee sheet below.
    doc.nyomtatvanyok.push_back(fo);
    Nyomtatvany d = nyomtatvany(kUrlap08Dolgozo);
    d.informacio.adozo = fo.informacio.adozo;
    // The characters < and & cannot stand as they are in XML text, so this name must be escaped on
    // writing and restored on reading to survive the round trip.
    d.informacio.munkavallalo = Munkavallalo{"Őry Űrsula <R&D>", "8345678901"};
    d.informacio.tol = "20260301";
    d.informacio.ig = "20260331";
    d.mezo("0A0001C017A", "Őry & társa");
    doc.nyomtatvanyok.push_back(d);
    return xml_bytes(doc);
}

std::string declaration_imp() {
    using namespace ber::declarations;
    ImpFajl f;
    f.ny_azon = kNyAzonM30;
    f.info = {"Próba Kft."};
    f.sor("0A0001C001A", "8345678901");
    f.sor("0B0001C002A", 2, "Őry Űrsula");
    return imp_bytes(f);
}

// Each subdirectory bears the name of the fuzz target it feeds. A wrong number of arguments ends
// with status 2 before anything is written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds <corpus dir>\n");
        return 2;
    }
    const fs::path dir = argv[1];
    write(dir / "fuzz_dbf" / "seed-employees.dbf", employees());
    write(dir / "fuzz_dbf" / "seed-empty.dbf", empty());
    write(dir / "fuzz_dbf" / "seed-long-text.dbf", long_text());
    write(dir / "fuzz_dbf" / "seed-foxpro.dbf", foxpro());
    write(dir / "fuzz_ini" / "seed-crlf.ini", ini_crlf());
    write(dir / "fuzz_ini" / "seed-odd.ini", ini_odd());
    write(dir / "fuzz_journal" / "seed-small.jnl", journal_small());
    write(dir / "fuzz_journal" / "seed-all-ops.jnl", journal_all_ops());
    write(dir / "fuzz_declaration" / "seed-08.xml", declaration_xml());
    write(dir / "fuzz_declaration" / "seed-m30.imp", declaration_imp());
    return 0;
}
