/*
 * Pins down the table layouts, the file names made from year and month, and the delivered text
 * lines to fixed values. The tables are parsed from the built-in template images, so a changed
 * column width shows up here before it reaches a data file. The text lines are cut by column
 * position, which is why their length is checked along with their contents.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/text.hpp"
#include "store/alkalm_file.hpp"
#include "store/catalogue.hpp"
#include "store/dbf_table.hpp"

using namespace ber;
using namespace ber::store;

TEST(Catalogue, WidthsFixedByTheLayoutsAndFileNames) {
    const auto t = DbfTable::parse("szemely.dbf", template_image(TableId::Szemely));
    const struct { const char* field; int width; } fixed[] = {
        {"adojel", 10}, {"sorsz", 1}, {"nev", 60}, {"szul_nev", 60}, {"anyja", 60}, {"tajszam", 9},
        {"bankszamla", 26}, {"allamp", 2}, {"neme", 1}, {"cime", 89}, {"bertipus", 4}, {"feor", 5},
        {"midokeret", 10}, {"kedv_tip", 2}, {"nyug_tip", 2}, {"tars_ado", 10}};
    for (const auto& f : fixed) EXPECT_EQ(t.field(f.field).length, f.width) << f.field;
    EXPECT_EQ(DbfTable::parse("x", template_image(TableId::Csoporto)).field("tipus").length, 22);
    EXPECT_EQ(DbfTable::parse("x", template_image(TableId::BerHonap)).field("tbkod").length, 6);
    EXPECT_EQ(table_file(TableId::BerHonap, "26", 3), "ber2603p.dbf");
    EXPECT_EQ(table_file(TableId::BerHonap, "26", 12), "ber2612p.dbf");
    EXPECT_EQ(table_file(TableId::Tb, "26"), "tb26.dbf");
    // The lookup from name to table ignores case and accepts months up to 12, so 13 finds nothing
    // below.
    EXPECT_EQ(table_for_file("BER2611P.DBF", "26"), TableId::BerHonap);
    EXPECT_EQ(table_for_file("eseti26.dbf", "26"), TableId::Eseti);
    EXPECT_FALSE(table_for_file("ber2613p.dbf", "26"));
}

TEST(DeliveredAlkalm, EveryLineKeepsTheFixedColumns) {
    const auto lines = delivered_alkalm_lines();
    std::vector<std::string> codes;
    for (const auto& l : lines) {
        if (is_alkalm_comment(l)) continue;
        EXPECT_FALSE(is_malformed_alkalm_line(l)) << l;
        // Counted in characters: an accented letter takes two bytes in UTF-8 but one column here.
        EXPECT_EQ(char_count(l), 80u) << l;
        EXPECT_TRUE(fits_cp1250(l)) << l;
        // Both column numbers are included, so 47 to 49 gives three characters; a two-digit code
        // has a blank in front, hence the trim.
        codes.push_back(trim(columns(l, 47, 49)));
    }
    EXPECT_EQ(lines.back(), kAlkalm120Line);
    EXPECT_EQ(format_alkalm_line({"Szakképzési munkaszerződéses foglalkoztatás", "120", "0", "13.0", "18.5", "N", "I"}),
              kAlkalm120Line);
    // Every code of the employee record's legal-relationship list but 00
    // (code 40 stands twice in that list), each once.
    EXPECT_EQ(codes.size(), 73u);
    // std::unique compares neighbours only, so equal codes have to be brought together first; it
    // returns the end when no code repeats.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(std::unique(codes.begin(), codes.end()), codes.end());
    const auto line20 = *std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return !is_alkalm_comment(l) && trim(columns(l, 47, 49)) == "20";
    });
    EXPECT_EQ(columns(line20, 47, 49), " 20");
    EXPECT_EQ(trim(columns(line20, 58, 61)), "13.0");
    EXPECT_EQ(trim(columns(line20, 64, 67)), "18.5");
    EXPECT_EQ(columns(line20, 79, 79), "I");
}
