/*
 * Checks DbfTable against in-memory images and files on disk: field access, refusals, damaged
 * images, added fields, patches, ordering and size limits. In-memory tests parse an empty image
 * and append records to it. Tests of stored data go through a DataDir, where commit() has to run
 * before DbfTable::load or a second DataDir can see the change. The byte offsets used in the tests
 * follow from the five fields of small_fields(), so a change to that list means working them out
 * again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/numbers.hpp"
#include "common/text.hpp"
#include "store/catalogue.hpp"
#include "store/data_dir.hpp"
#include "store/dbf_table.hpp"
#include "test_support.hpp"

using namespace ber;
using namespace ber::store;

namespace {

// A record is 31 bytes: the deletion flag and the widths 10 + 8 + 3 + 8 + 1. The header is 32 + 5
// * 32 + 1 = 193 bytes.
std::vector<FieldSpec> small_fields() {
    return {{"NEV", FieldType::Character, 10, 0},
            {"OSSZEG", FieldType::Numeric, 8, 2},
            {"DARAB", FieldType::Numeric, 3, 0},
            {"DATUM", FieldType::Date, 8, 0},
            {"AKTIV", FieldType::Logical, 1, 0}};
}

// DATUM and AKTIV stay blank. Multiples of 1.25 are exact in binary and in two decimals, so tests
// may compare them with ==. DARAB has three digits, which limits `rows` to 1000.
DbfTable small_table(int rows) {
    DbfTable t = DbfTable::parse("proba.dbf", DbfTable::empty_image(small_fields()));
    for (int i = 0; i < rows; ++i) {
        const auto r = t.append();
        t.set_text(r, "nev", "név" + std::to_string(i));
        t.set_number(r, "osszeg", i * 1.25);
        t.set_number(r, "darab", i);
    }
    return t;
}


}  // namespace

TEST(DbfTable, ValuesRoundTripThroughTheFile) {
    test::TempDir dir;
    {
        // The block ends this DataDir before the file is loaded, so the checks below see only what
        // commit() left on disk.
        DataDir d(dir.path());
        DbfTable& t = d.create_table("proba.dbf", DbfTable::empty_image(small_fields()));
        auto r = t.append();
        t.set_text(r, "nev", "Őze Ű");
        t.set_number(r, "osszeg", -1234.5);
        t.set_number(r, "darab", 7);
        t.set_date(r, "datum", Date{2026, 3, 1});
        t.set_logical(r, "aktiv", true);
        r = t.append();  // a blank record
        d.commit(Date{2026, 12, 15});
    }
    const DbfTable t = DbfTable::load(dir / "proba.dbf");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t.text(0, "NEV"), "Őze Ű");
    // Five letters and five blanks make up the width of 10. Padding counts characters, although Ő
    // and Ű take two bytes each in UTF-8.
    EXPECT_EQ(t.raw_text(0, "nev"), "Őze Ű     ");
    EXPECT_EQ(t.number(0, "osszeg"), -1234.5);
    EXPECT_EQ(t.number(0, "darab"), 7);
    EXPECT_EQ(t.date(0, "datum"), (Date{2026, 3, 1}));
    EXPECT_TRUE(t.logical(0, "aktiv"));
    // A blank number reads as 0, so only is_blank() tells it from a stored zero; a blank date
    // comes back empty.
    EXPECT_TRUE(t.is_blank(1, "osszeg"));
    EXPECT_EQ(t.number(1, "osszeg"), 0);
    EXPECT_FALSE(t.date(1, "datum"));
    // Header: count, record length, language driver, end marker, date stamp.
    const std::string img = read_file(dir / "proba.dbf");
    EXPECT_EQ(static_cast<unsigned char>(img[4]), 2);
    EXPECT_EQ(static_cast<unsigned char>(img[29]), 0x22);
    EXPECT_EQ(img.back(), '\x1A');
    // The year is stored less 1900: 2026 gives 126. That still fits a signed char, while a year
    // from 2028 on would compare as negative here.
    EXPECT_EQ(static_cast<int>(img[1]), 126);
    EXPECT_EQ(static_cast<int>(img[2]), 12);
    EXPECT_EQ(static_cast<int>(img[3]), 15);
    // Header 32 + 5 descriptors + terminator = 193; OSSZEG follows the flag and NEV.
    EXPECT_EQ(img.substr(193 + 1 + 10, 8), "-1234.50");
}

// Each value breaks a different rule: width, character set, digits, decimal sign or calendar. The
// reads further down prove that a refused write left the earlier value in place.
TEST(DbfTable, RefusesValuesThatDoNotFitAndLeavesTheRecordAlone) {
    DbfTable t = small_table(1);
    EXPECT_THROW(t.set_text(0, "nev", "tizenegy kar"), FieldValueError);
    // Only five characters, so the width is no obstacle; the refusal has to come from the letters
    // themselves.
    EXPECT_THROW(t.set_text(0, "nev", "ñandú"), FieldValueError);
    EXPECT_THROW(t.set_number(0, "darab", 1000), FieldValueError);
    // 123456.78 needs nine characters and the field has eight.
    EXPECT_THROW(t.set_number(0, "osszeg", 123456.78), FieldValueError);
    EXPECT_THROW(t.set_from_text(0, "osszeg", "12,5"), FieldValueError);
    EXPECT_THROW(t.set_from_text(0, "datum", "2026.02.30."), FieldValueError);
    // The message shows the value as it was given, not 301 digits.
    const std::string m = test::refusal_of([&] { t.set_from_text(0, "osszeg", "1e300"); });
    // If the value were accepted, refusal_of() would return "(no refusal)" and this search would
    // fail too.
    EXPECT_NE(m.find("a(z) 1e+300 érték nem fér el"), std::string::npos) << m;
    EXPECT_LT(m.size(), 200u) << m;
    EXPECT_EQ(t.text(0, "nev"), "név0");
    EXPECT_EQ(t.number(0, "darab"), 0);
    // Trailing blanks do not count against the width; leading ones do.
    EXPECT_NO_THROW(t.set_text(0, "nev", "tíz karakt   "));
    // The value had 13 characters; without its three trailing blanks the remaining 10 fill the
    // field. In UTF-8 they are 11 bytes, so the width check must not count bytes.
    EXPECT_EQ(t.raw_text(0, "nev"), "tíz karakt");
    t.set_text(0, "nev", " 1");
    EXPECT_EQ(t.text(0, "nev"), " 1");
    EXPECT_THROW(t.field("nincs"), DbfError);
}

// Stored numbers are formatted without the C library's printf; the bytes
// must stay exactly what "%.*f" right-aligned in the field gives, for every
// width and number of decimals a table may declare, and a value that does
// not fit must still be refused.
TEST(DbfTable, StoredNumbersAreTheBytesPrintfWrites) {
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 rnd(20261218);
    // Chosen for rounding: 0.5, 2.5 and 0.125 are exact ties at some number of decimals, 1.005 and
    // 2.675 lie slightly off the tie they seem to be, and -0.004 rounds to zero at two decimals.
    // The last ones test the ends of the double range.
    std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 1e-7, -1e-7, -0.004, 0.005,
                                  0.015, 1.005, 2.675, 123456.785, 999999.995, -999999.995, 4503599627370495.5,
                                  9007199254740993.0, 1e15, -1e15, 1e19, 1.7976931348623157e308, 5e-324};
    for (int i = 0; i < 1500; ++i) {
        const int scale = static_cast<int>(rnd() % 16);
        // A whole number between -1000000000 and 1000000000 moved right by 0 to 15 decimal places;
        // with scale 2 the largest is 10000000.00. Most such quotients are not exact in binary.
        const double v = static_cast<double>(static_cast<std::int64_t>(rnd() % 2000000001) - 1000000000) /
                         std::pow(10.0, scale);
        values.push_back(v);
        // The shift leaves 53 bits, as many as a double holds, so neither the conversion nor ldexp
        // rounds. Dividing an odd number by two, for example, gives a true tie at zero decimals.
        values.push_back(std::ldexp(static_cast<double>(rnd() >> 11), -static_cast<int>(rnd() % 60)));  // exact binary fractions
    }
    int checked = 0, refused = 0;
    // Decimals go up to width - 1, which includes fields too narrow for any value: in N(2,1) even
    // "0.0" needs three characters, so every value must be refused.
    for (int width = 1; width <= 20; ++width)
        for (int decimals = 0; decimals <= std::min(width - 1, 15); ++decimals) {
            DbfTable t = DbfTable::parse("szam.dbf", DbfTable::empty_image({{"V", FieldType::Numeric, width, decimals}}));
            const auto r = t.append();
            for (const double v : values) {
                // The longest text is the largest double with a sign and 15 decimals: 309 digits,
                // the point, 15 digits and the sign make 326 characters.
                char ref[512];
                const int n = std::snprintf(ref, sizeof ref, "%.*f", decimals, v);
                std::string want(ref, static_cast<std::size_t>(n));
                // printf writes -0.004 at two decimals as "-0.00". A text made only of minus,
                // zeros and point is a zero, and a zero is stored without its sign.
                if (want[0] == '-' && want.find_first_not_of("-0.") == std::string::npos) want.erase(0, 1);
                EXPECT_EQ(format_fixed(v, decimals), want) << v << " with " << decimals << " decimals";
                // Whether a value fits is decided on the rounded text: 9.5 at no decimals becomes
                // "10" and no longer fits a width of 1.
                if (want.size() > static_cast<std::size_t>(width)) {
                    EXPECT_THROW(t.set_number(r, "v", v), FieldValueError) << v << " in N(" << width << "," << decimals << ")";
                    ++refused;
                    continue;
                }
                t.set_number(r, "v", v);
                ASSERT_EQ(t.raw_text(r, "v"), std::string(static_cast<std::size_t>(width) - want.size(), ' ') + want)
                    << v << " in N(" << width << "," << decimals << ")";
                ++checked;
            }
        }
    // Guards against a loop that tests little: 200 pairs of width and decimals times 3026 values
    // give 605200 cases, and both outcomes must be well represented.
    EXPECT_GT(checked, 100000);
    EXPECT_GT(refused, 100000);
}

TEST(DbfTable, DamagedFilesAreNamedAndExplained) {
    const std::string good = small_table(2).file_image(Date{2026, 1, 1});
    // Overwrites bytes in a copy of the good image and keeps its length, so each case has one
    // defect. Strings with zero bytes need their length given, since a plain literal would end at
    // the first zero.
    auto with = [&](std::size_t at, std::string bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    // The numbers are little-endian and contradict an image of 193 + 2 * 31 + 1 = 256 bytes: a
    // header of 32767 or 48 bytes, 9, 1 or 0 records instead of 2, and a record length of 5
    // instead of 31.
    const struct {
        const char* what;
        std::string image;
    } cases[] = {
        {"short file", good.substr(0, 20)},
        {"header length beyond the file", with(8, std::string("\xFF\x7F", 2))},
        {"descriptors overrunning the header", with(8, std::string("\x30\x00", 2))},
        {"record count beyond the end", with(4, std::string("\x09\x00\x00\x00", 4))},
        {"record count short of the records", with(4, std::string("\x01\x00\x00\x00", 4))},
        {"no records counted, two in the file", with(4, std::string(4, '\0'))},
        {"bytes after the end marker", good + std::string(40, ' ')},
        {"unknown field type", with(32 + 11, "M")},
        {"not a dBASE file", with(0, "P")},
        {"records shorter than their fields", with(10, std::string("\x05\x00", 2))},
    };
    for (const auto& c : cases) {
        try {
            (void)DbfTable::parse("szemely.dbf", c.image);
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const DbfError& e) {
            // Only DbfError is caught, so a standard exception from a bad length or offset escapes
            // and fails the test. The message must carry the file name.
            EXPECT_NE(std::string(e.what()).find("szemely.dbf"), std::string::npos) << c.what << ": " << e.what();
        }
    }
    // Other dBASE writers may leave out the end marker; both forms are tables.
    EXPECT_EQ(DbfTable::parse("szemely.dbf", good).size(), 2u);
    EXPECT_EQ(DbfTable::parse("szemely.dbf", good.substr(0, good.size() - 1)).size(), 2u);
    // Garbage in a numeric field is reported when read, and by validate().
    DbfTable t = DbfTable::parse("szemely.dbf", good);
    // Header 32 + 5 descriptors + terminator = 193; OSSZEG follows the flag and NEV.
    const std::string g = with(193 + 1 + 10, "12a45678");
    // Parsing checks the structure and not the field contents, so the bad digits come to light
    // only in the two calls below.
    DbfTable bad = DbfTable::parse("szemely.dbf", g);
    EXPECT_THROW(bad.number(0, "osszeg"), DbfError);
    EXPECT_THROW(bad.validate(), DbfError);
    EXPECT_NO_THROW(t.validate());
    // validate() checks the usual forms by their characters alone: it must
    // refuse exactly what reading the number refuses, whatever the form, in
    // a narrow and a wide field, and both where many bytes follow the field
    // (the first record) and where the table ends right after it (the last).
    const std::vector<std::string> forms = {"   12.50", "  -12.5 ", "+5      ", "5.      ", "      .5",
                                            "        ", std::string(8, '\0'), "1.5e3   ", "  1E-2  ", "  1e999 ",
                                            "1.2.3   ", "   -    ", "   .    ", "--1     ", "12 45   ",
                                            "\t12\t    ", "0x1F    ", "inf     ", "  12-   ", "  +.    ",
                                            "1234567890123456.789", "  12345678901234 5.6", "12345678901234567-.5",
                                            "           -12345.67", "-1234567890123456789", "12345678901234567.89",
                                            "              \xE9.5  ", "            .     1"};
    constexpr std::size_t kRecords = 8;
    for (const int width : {8, 20})
        for (const std::string& form : forms) {
            // The 20-character forms are tried in the wide field only.
            if (form.size() > static_cast<std::size_t>(width)) continue;
            // A short form is padded once behind and once in front; a form of full width gives the
            // same bytes both times.
            for (const std::string& bytes : {form + std::string(width - form.size(), ' '),
                                             std::string(width - form.size(), ' ') + form})
                for (const std::size_t rec : {std::size_t{0}, kRecords - 1}) {
                    std::string image = DbfTable::empty_image({{"V", FieldType::Numeric, width, 2}});
                    // Each record is a blank flag and the field, with a valid 1.00 in all but the
                    // tested one. No end marker is added, so nothing follows the field of the last
                    // record.
                    for (std::size_t r = 0; r < kRecords; ++r)
                        image += " " + (r == rec ? bytes : std::string(width - 4, ' ') + "1.00");
                    image[4] = static_cast<char>(kRecords);
                    DbfTable one = DbfTable::parse("szam.dbf", image);
                    // number() serves as the reference: the test lists no expected verdict per
                    // form and only requires validate() to agree.
                    bool reads = true;
                    try {
                        (void)one.number(rec, "v");
                    } catch (const DbfError&) {
                        reads = false;
                    }
                    if (reads) EXPECT_NO_THROW(one.validate()) << "„" << bytes << "” in record " << rec;
                    else EXPECT_THROW(one.validate(), DbfError) << "„" << bytes << "” in record " << rec;
                }
        }
}

TEST(DbfTable, AddedFieldKeepsEveryRecord) {
    DbfTable t = small_table(3);
    // The flag lies outside the fields, so moving the records to a new length must carry it along
    // separately.
    t.set_deleted(1, true);
    t.add_field({"sorsz", FieldType::Numeric, 1, 0});
    ASSERT_TRUE(t.has_field("SORSZ"));
    ASSERT_EQ(t.size(), 3u);
    for (std::size_t r = 0; r < 3; ++r) {
        EXPECT_EQ(t.text(r, "nev"), "név" + std::to_string(r));
        EXPECT_EQ(t.number(r, "osszeg"), r * 1.25);
        EXPECT_TRUE(t.is_blank(r, "sorsz"));
    }
    EXPECT_TRUE(t.is_deleted(1));
    // A new field changes the length of every record and shifts all that follow, so single writes
    // in place cannot express it.
    EXPECT_TRUE(t.patch(Date{2026, 1, 1}).whole_file);

    // Records longer than their fields (padding some writers leave): the new
    // field starts blank, not on the old padding bytes.
    std::string img = DbfTable::empty_image({{"NEV", FieldType::Character, 4, 0}});
    img[10] = 8;  // record length 8: flag + 4 + 3 bytes of padding
    // The first blank is the flag, "abc " fills NEV and XYZ is padding. A field added straight
    // after NEV would lie on the X and must not show it.
    img += " abc XYZ";
    img[4] = 1;
    DbfTable padded = DbfTable::parse("pad.dbf", img);
    padded.add_field({"SORSZ", FieldType::Numeric, 1, 0});
    EXPECT_EQ(padded.text(0, "nev"), "abc");
    EXPECT_TRUE(padded.is_blank(0, "sorsz"));
}

TEST(DbfTable, PostingOneRecordWritesOnlyThatRecord) {
    test::TempDir dir;
    {
        DataDir d(dir.path());
        DbfTable& t = d.create_table("nagy.dbf", template_image(TableId::Szemely));
        // The values have ten digits and exceed 32 bits, hence the LL.
        for (int i = 0; i < 2000; ++i) t.set_text(t.append(), "adojel", std::to_string(8000000000LL + i));
        d.commit();
    }
    DataDir d(dir.path());
    // Opened anew, so that the patch holds only the change made here and not the 2000 appended
    // records.
    DbfTable& t = d.table("nagy.dbf");
    t.set_number(1500, "alapber", 450000);
    const TablePatch p = t.patch(Date{2026, 1, 1});
    ASSERT_FALSE(p.whole_file);
    std::size_t bytes = 0;
    for (const auto& w : p.writes) bytes += w.bytes.size();
    // The division spreads the header over the records, so the result is never below the true
    // record length.
    const std::size_t record = t.file_image(Date{2026, 1, 1}).size() / 2000;
    // Room for the 32 bytes of the fixed header, one record and the end marker, but not for a
    // second record.
    EXPECT_LE(bytes, 32 + record + 1);
    EXPECT_FALSE(p.size);
    // patch() was called above without being written; commit() must still find the change pending.
    d.commit();
    EXPECT_EQ(DbfTable::load(dir / "nagy.dbf").number(1500, "alapber"), 450000);
}

TEST(DbfTable, ZapThenAppendRewritesTheRecordsItReuses) {
    test::TempDir dir;
    {
        DataDir d(dir.path());
        DbfTable& t = d.create_table("proba.dbf", DbfTable::empty_image(small_fields()));
        for (int i = 0; i < 3; ++i) t.set_text(t.append(), "nev", "régi");
        d.commit();
    }
    {
        DataDir d(dir.path());
        DbfTable& t = d.table("proba.dbf");
        t.zap();
        t.append();  // blank: the old bytes must not show through
        d.commit();
    }
    const DbfTable t = DbfTable::load(dir / "proba.dbf");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t.text(0, "nev"), "");
    // The file must also shrink, from 193 + 3 * 31 + 1 = 287 bytes to 193 + 31 + 1 = 225. The
    // extra byte is the end marker, which image() does not include.
    EXPECT_EQ(std::filesystem::file_size(dir / "proba.dbf"), t.image().size() + 1);
}

TEST(DbfTable, LocateAndOrders) {
    DbfTable t = DbfTable::parse("proba.dbf", DbfTable::empty_image(small_fields()));
    const char* names[] = {"Zala", "Ács", "Őry", "Orbán", "Ujj", "Üveges", "abc", "Éva", "Ede"};
    for (int i = 0; i < 9; ++i) {
        const auto r = t.append();
        t.set_text(r, "nev", names[i]);
        // DARAB runs opposite to the record numbers, from 9 in record 0 to 1 in record 8, so an
        // order by it cannot pass by accident.
        t.set_number(r, "darab", 9 - i);
    }
    t.set_deleted(3, true);
    std::vector<std::string> order;
    for (auto r : t.ordered("nev")) order.push_back(t.text(r, "nev"));
    // Case and accents do not separate the letters: abc comes before Ács because b precedes c,
    // where plain byte order would put abc behind Zala. The deleted Orbán is left out.
    EXPECT_EQ(order, (std::vector<std::string>{"abc", "Ács", "Ede", "Éva", "Őry", "Ujj", "Üveges", "Zala"}));
    EXPECT_EQ(t.number(t.ordered("darab").front(), "darab"), 1);
    EXPECT_EQ(t.locate({{"nev", std::string("Őry")}}), 2u);
    EXPECT_EQ(t.locate({{"nev", std::string("Orbán")}}), std::nullopt) << "deleted records are not found";
    // All conditions must hold in the same record: Éva is record 7, whose DARAB is 9 - 7 = 2.
    EXPECT_EQ(t.locate({{"nev", std::string("Éva")}, {"darab", 2.0}}), 7u);
    EXPECT_EQ(t.locate({{"nev", std::string("Éva")}, {"darab", 3.0}}), std::nullopt);
    EXPECT_EQ(t.locate({{"nev", std::string("Év")}}), std::nullopt) << "exact, not prefix";
    // The order follows changes.
    t.set_text(0, "nev", "Aba");
    // Record 0 was Zala, the last name, when the order was first asked for; an order kept from
    // then would still begin with abc.
    EXPECT_EQ(t.text(t.ordered("nev").front(), "nev"), "Aba");
}

namespace {

// A table file of `size` bytes whose header counts the records that size
// holds; sparse, so it costs no disk space.
std::filesystem::path huge_table(const test::TempDir& dir, std::uint64_t size) {
    std::string head = DbfTable::empty_image({{"NEV", FieldType::Character, 99, 0}});  // records of 100 bytes
    // Rounded down to whole records, so the file may be slightly smaller than asked: for 4 GiB the
    // header of 65 bytes and 42949672 records give 4294967266 bytes. `size` must be at least 66,
    // or the unsigned subtraction wraps.
    const std::uint64_t count = (size - head.size() - 1) / 100;
    for (int i = 0; i < 4; ++i) head[4 + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
    const auto p = dir / "ber2603p.dbf";
    std::ofstream(p, std::ios::binary) << head;
    // The stream above is a temporary, closed at the end of its statement, so the header is on
    // disk before the file grows. The added bytes read as zeros.
    std::filesystem::resize_file(p, head.size() + count * 100 + 1);
    return p;
}

}  // namespace

TEST(DbfTable, TooLargeTablesAreNamedNotAllocated) {
    test::TempDir dir;
    // Beyond what a dBASE table can be: refused from its size alone, mapped
    // or read.
    const auto p = huge_table(dir, 4ULL << 30);
    // Both ways of loading must end in a DbfError; a std::bad_alloc would escape the handler and
    // fail the test.
    for (bool map : {false, true}) {
        try {
            (void)DbfTable::load(p, map);
            ADD_FAILURE() << "a 4 GB table was loaded";
        } catch (const DbfError& e) {
            EXPECT_NE(std::string(e.what()).find("ber2603p.dbf"), std::string::npos) << e.what();
        }
    }
}

TEST(DbfTable, ATableTheMemoryCannotHoldIsNamed) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit this test sets";
#else
    test::TempDir dir;
    // 1.5 GiB stays below the size refused in the test above, yet far exceeds the 256 MiB the
    // child is allowed to add.
    const auto p = huge_table(dir, 1536ULL << 20);
    // A child process with little address space left loads it, as the
    // program would on a machine short of memory.
    int fds[2];
    // The child reports through this pipe, because an assertion failing in its own copy of the
    // process would not reach the parent.
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The limit set here binds the child alone. It must leave through _exit(), since a normal
    // return would run the TempDir destructor and delete the directory under the parent.
    if (pid == 0) {
        ::close(fds[0]);
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        // The first number in statm is the present address space in pages. The limit is that plus
        // 256 MiB, so what is already mapped keeps working.
        const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (256 << 20);
        const rlimit r{limit, limit};
        ::setrlimit(RLIMIT_AS, &r);
        std::string out;
        // One line of output per way of loading; the parent counts on exactly two.
        for (bool map : {true, false}) {
            try {
                (void)DbfTable::load(p, map);
                out += "loaded\n";
            } catch (const DbfError& e) {
                out += std::string(e.what()) + "\n";
            } catch (const std::exception& e) {
                out += std::string("other error: ") + e.what() + "\n";
            }
        }
        (void)!::write(fds[1], out.data(), out.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buf[512];
    // The read ends only when no write end is open, which is why the parent closed its own first.
    // Draining the pipe before waitpid() also keeps a child with much output from blocking.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << out;
    const auto lines = split_lines(out);
    ASSERT_EQ(lines.size(), 2u) << out;
    // Looking for "memóriában" as well as the file name keeps a refusal for another reason from
    // passing.
    for (const auto& l : lines) EXPECT_TRUE(l.find("ber2603p.dbf") != std::string::npos && l.find("memóriában") != std::string::npos) << l;
#endif
}

// Fields found by name are remembered by where the name lay; a name built
// again in the same memory (a loop's string) must still find its own field.
TEST(DbfTable, FieldsAreFoundByNameWhereverTheNameLies) {
    const DbfTable t = small_table(1);
    const std::vector<std::pair<std::string, int>> cases = {
        {"nev", 0}, {"osszeg", 1}, {"NEV", 0}, {"darab", 2}, {"nincs", -1}, {"datum", 3}, {"Aktiv", 4}, {"osszeg", 1}};
    // The second round asks for names already looked up, so remembered answers are tested as well
    // as first searches.
    for (int round = 0; round < 2; ++round)
        for (const auto& [name, index] : cases) {
            // Short strings usually keep their characters inside the object, so each pass puts
            // another name at the same address. An answer remembered by address alone would be
            // that of the previous name.
            const std::string same_place(name);  // the same stack slot in every pass
            EXPECT_EQ(t.field_index(same_place), index) << name;
            EXPECT_EQ(t.field_index(name), index) << name;
        }
}
