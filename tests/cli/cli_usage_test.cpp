// ber-cli's command line: what each command declares is what it takes;
// anything else, a group name alone, help and a missing working directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.hpp"
#include "cli/modul.hpp"
#include "test_support.hpp"

namespace {

using ber::cli::all_commands;

// What one run gave back: the exit code and the texts of the two streams, kept apart so that a
// test can demand that one of them stays empty.
struct Result {
    int code;
    std::string out, err;
};

// Runs the command line inside the test process: puts the program name in front as argv[0], hands
// over pointers to the words and catches both streams as text. The pointers lead into the strings
// of args, so args must not change between the loop and the call.
Result ber_cli(std::vector<std::string> args) {
    args.insert(args.begin(), "ber-cli");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    std::ostringstream out, err;
    const int code = ber::cli::run(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

// Splits at '\n'. A newline at the very end adds no empty line, so "a\nb\n" and "a\nb" both give
// two lines; an empty text gives none.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

// Sets an environment variable for the test's length.
class EnvVar {
public:
    // The old value is copied into a string before setenv, which may overwrite what getenv points
    // to. The name is kept as a pointer only, so it must outlive the object, as a string literal
    // does.
    EnvVar(const char* name, const std::string& value) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
        setenv(name, value.c_str(), 1);
    }
    ~EnvVar() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    // Empty if the variable was not set before. The destructor needs the difference: an unset
    // variable is unset again, one set to an empty text gets its empty text back.
    std::optional<std::string> old_;
};

// Gives each test a new working directory with one employer, "ceg", made through the command line
// itself; cli() aims a command at that employer.
class CliUsage : public ::testing::Test {
protected:
    void SetUp() override {
        // Called through ber_cli because cli() names "ceg" as --data, and "ceg" does not exist
        // until this command has run.
        const auto r = ber_cli({"--workdir", work_.path().string(), "employer", "create", "ceg", "--name", "Próba Kft.",
                                "--tax-number", "12345676-2-41", "--varos", "Győr"});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its employer.
        ASSERT_EQ(r.code, ber::cli::kOk) << r.err;
    }
    Result cli(std::vector<std::string> args) {
        args.insert(args.begin(), {"--workdir", work_.path().string(), "--data", "ceg"});
        return ber_cli(std::move(args));
    }
    ber::test::TempDir work_;
};

TEST_F(CliUsage, WordsACommandDoesNotTakeAreRefusedByName) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> said;  // all of them on standard error
    };
    // Besides plain unknown words the rows fix some reading rules: a near miss gets a suggestion,
    // all missing arguments are named together ("K, JSON"), an option is not taken as the value of
    // the one before it, a second --month does not replace the first, and after "--" even "--json"
    // is a plain word.
    const Case cases[] = {
        {{"payroll", "run-month", "--montth", "01"}, {"ismeretlen kapcsoló: --montth", "talán: --month"}},
        {{"employee", "list", "--sheet", "x"}, {"ismeretlen kapcsoló: --sheet"}},
        {{"modifier", "list", "8000000008", "--json"}, {"ismeretlen kapcsoló: --json"}},
        {{"employee", "list", "--json", "extra"}, {"fölösleges argumentum: extra"}},
        {{"table", "dump", "szemely.dbf", "tb26.dbf"}, {"fölösleges argumentum: tb26.dbf"}},
        {{"print", "payslip", "--month", "01", "--pdf", "x.pdf", "8000000008"}, {"fölösleges argumentum: 8000000008"}},
        {{"calendar", "list", "2026"}, {"fölösleges argumentum: 2026"}},
        {{"employee", "list", "--", "--json"}, {"fölösleges argumentum: --json"}},
        {{"ini", "set", "BEALLITASOK", "fiz.ünnep"}, {"hiányzó argumentum: ÉRTÉK"}},
        {{"dependent", "edit", "8000000008"}, {"hiányzó argumentum: K, JSON"}},
        {{"payroll", "store", "8000000008", "--month"}, {"a --month kapcsolónak érték kell"}},
        {{"payroll", "store", "8000000008", "--month", "--json"}, {"a --month kapcsolónak érték kell"}},
        {{"payroll", "store", "8000000008", "--month", "01", "--month", "02"}, {"a --month kapcsoló többször"}},
        {{"employee", "delete", "8000000008", "--yes"}, {"a --yes általános kapcsoló"}},
    };
    // Compared again after the loop: a command refused for its words must be refused before it
    // touches the employer's files.
    const auto before = ber::test::snapshot(work_ / "ceg");
    for (const auto& c : cases) {
        const auto r = cli(c.args);
        // Reads the first two words, so each row needs at least two.
        SCOPED_TRACE(c.args[0] + " " + c.args[1] + ": " + r.err);
        EXPECT_EQ(r.code, ber::cli::kUsage);
        for (const auto& s : c.said) EXPECT_NE(r.err.find(s), std::string::npos) << s;
        EXPECT_NE(r.err.find("Használat: ber-cli"), std::string::npos);  // the command's help follows
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(ber::test::snapshot(work_ / "ceg"), before);
}

// The rows run in order on one employer: the first adds the person 8000000008 whom later rows ask
// for, so it has to stay first. In the last row "--" ends the options and the number behind it
// still counts as the argument.
TEST_F(CliUsage, DeclaredOptionsAnywhereAmongTheWordsStillRun) {
    const std::vector<std::vector<std::string>> cases = {
        {"employee", "add",
         R"({"adojel": "8000000008", "nev": {"csaladi": "Kiss", "utonev1": "Anna"}, "alkalmaz": 20,
             "szul_datum": "1990.01.01.", "belepes": "2026.01.01."})"},
        {"employee", "list", "--order", "adojel", "--json"},
        {"employee", "show", "--json", "8000000008"},
        {"table", "dump", "--deleted", "szemely.dbf", "--json"},
        {"employee", "leave-days", "--save", "--", "8000000008"},
    };
    for (const auto& args : cases) {
        const auto r = cli(args);
        EXPECT_EQ(r.code, ber::cli::kOk) << args[0] << " " << args[1] << ": " << r.err;
    }
    // The city that SetUp passed with --varos, read back through the ini file with its accent
    // intact.
    EXPECT_EQ(cli({"ini", "get", "CEG ADATOK", "város"}).out, "Győr\n");
}

TEST(CliHelp, GroupNameAloneAndHelpOfAGroupListItsCommands) {
    const auto all = all_commands();
    // Only the first list spells out its type; a bare braced list has none to deduce, so the
    // others are converted to that of the first.
    for (const auto& args : {std::vector<std::string>{"payroll"}, {"help", "payroll"}, {"payroll", "--help"}}) {
        const auto r = ber_cli(args);
        EXPECT_EQ(r.code, ber::cli::kOk) << args.back();
        EXPECT_EQ(r.err, "");
        for (const auto& c : all) {
            // The blank behind the name keeps a longer name that begins the same from counting as
            // this one.
            const bool listed = r.out.find("  " + c.name + " ") != std::string::npos;
            // rfind from position 0 tests for a prefix. Comparing the two truths checks both
            // directions: the group's commands are listed and those of other groups are not.
            EXPECT_EQ(listed, c.name.rfind("payroll ", 0) == 0) << c.name;
        }
    }
    const auto wrong = ber_cli({"payroll", "stroe", "8000000008"});
    EXPECT_EQ(wrong.code, ber::cli::kUsage);
    EXPECT_NE(wrong.err.find("ismeretlen parancs: payroll stroe"), std::string::npos) << wrong.err;
    EXPECT_NE(wrong.err.find("payroll store"), std::string::npos) << "the group's list follows";

    const auto one = ber_cli({"help", "payroll", "store"});
    EXPECT_EQ(one.code, ber::cli::kOk);
    EXPECT_EQ(one.out.rfind("Használat: ber-cli payroll store", 0), 0u) << one.out;

    for (const auto& args : {std::vector<std::string>{"help", "payrol"}, {"payrol"}, {"--montth"}}) {
        const auto r = ber_cli(args);
        EXPECT_EQ(r.code, ber::cli::kUsage) << args.back();
        // The newline in the search demands that the unknown word ends its line, so it is repeated
        // exactly and with nothing added.
        EXPECT_NE(r.err.find(": " + args.back() + "\n"), std::string::npos) << r.err;
    }
}

TEST(CliHelp, SummariesStartInOneColumnPastTheLongestName) {
    const auto all = all_commands();
    std::size_t longest = 0;
    // Measured in bytes, the same unit as the find offsets below.
    for (const auto& c : all) longest = std::max(longest, c.name.size());
    // The empty list is a run with no words at all: it shows the same help and is no usage error.
    for (const auto& args : {std::vector<std::string>{"help"}, {}}) {
        const auto r = ber_cli(args);
        ASSERT_EQ(r.code, ber::cli::kOk);
        std::set<std::size_t> columns;
        for (const auto& c : all) {
            const std::string line = "  " + c.name + " ";
            const auto at = r.out.find(line);
            ASSERT_NE(at, std::string::npos) << c.name;
            const auto text = r.out.find(c.summary, at);
            ASSERT_NE(text, std::string::npos) << c.name;
            // The first newline after the name must stand right behind the summary. This also
            // catches a summary found only on a later line, since the newline of the command's own
            // line would then come first.
            EXPECT_EQ(r.out.find('\n', at), text + c.summary.size()) << c.name;
            columns.insert(text - at);
        }
        ASSERT_EQ(columns.size(), 1u);
        // Two blanks of indent, the longest name and a gap of at least two: with a longest name of
        // 20 bytes the summaries start at offset 24 or later.
        EXPECT_GE(*columns.begin(), 2 + longest + 2);
    }
}

// The help is where users learn the options: each option it names is
// declared (else it would be refused), and each declared one is named there.
// The positional arguments appear, in order, on its "Használat:" line.
TEST(CliHelp, EveryCommandDeclaresWhatItsHelpNames) {
    // Left out on the help's side only: a help text may mention these, but a command that declared
    // one of them itself would fail the comparison.
    const std::set<std::string> global = {"--workdir", "--data", "--read-only", "--yes", "--accept-missing-tables"};
    for (const auto& c : all_commands()) {
        SCOPED_TRACE(c.name);
        std::set<std::string> in_help;
        // A name runs from "--" over letters, digits and single hyphens, so "--tax-number" is
        // taken whole. The next search starts two bytes on, which keeps the same dashes from being
        // found again.
        for (std::size_t at = c.help.find("--"); at != std::string::npos; at = c.help.find("--", at + 2)) {
            std::size_t end = at + 2;
            // isalnum is undefined for negative values, and the bytes of accented UTF-8 letters
            // are negative where char is signed; hence the cast.
            while (end < c.help.size() && (std::isalnum(static_cast<unsigned char>(c.help[end])) || c.help[end] == '-'))
                ++end;
            if (const auto o = c.help.substr(at, end - at); !global.count(o)) in_help.insert(o);
        }
        std::set<std::string> declared;
        for (const auto& o : c.usage.options) declared.insert("--" + o);
        for (const auto& f : c.usage.flags) declared.insert("--" + f);
        for (const auto& r : c.usage.repeated) declared.insert("--" + r);
        EXPECT_EQ(in_help, declared);

        const auto usage_line = lines_of(c.help).front();
        ASSERT_EQ(usage_line.rfind("Használat: ber-cli", 0), 0u);
        std::istringstream tokens(usage_line);
        std::size_t next = 0;
        // next moves on only when the awaited word comes up, so other tokens may stand between.
        // Reaching the end proves that all words are there in their order. Whole tokens are
        // compared, so a word set in brackets would not match.
        for (std::string t; tokens >> t && next < c.usage.words.size();)
            if (t == c.usage.words[next]) ++next;
        EXPECT_EQ(next, c.usage.words.size()) << usage_line;
    }
}

TEST(CliWorkdir, AMissingWorkingDirectoryIsNamedAndNotCreated) {
    ber::test::TempDir tmp;
    const auto missing = tmp / "nincs";
    std::ofstream(tmp / "fajl") << "x";
    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    const Case cases[] = {
        {{"--workdir", missing.string(), "employer", "list"}, "nem létezik: " + missing.string() + " (--workdir)"},
        {{"--workdir", missing.string(), "--data", "ceg", "open"}, "nem létezik: " + missing.string()},
        {{"--workdir", missing.string(), "ini", "get", "CEG ADATOK", "név1"}, "nem létezik: " + missing.string()},
        {{"--workdir", missing.string(), "table", "dump", "szemely.dbf"}, "nem létezik: " + missing.string()},
        {{"--workdir", (tmp / "fajl").string(), "employee", "list"}, "nem könyvtár: " + (tmp / "fajl").string()},
        {{"employer", "list"}, "nem létezik: " + missing.string() + " (BER_HOME)"},
    };
    // Set for all rows, though only the last, which has no --workdir, is answered with BER_HOME.
    // The row with the plain file shows that the option goes before the variable: the message
    // names the file's path.
    const EnvVar home("BER_HOME", missing.string());
    for (const auto& c : cases) {
        const auto r = ber_cli(c.args);
        SCOPED_TRACE(c.said);
        EXPECT_EQ(r.code, ber::cli::kRefused);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        // "Váratlan" means unexpected: a missing directory has to be met by a refusal of its own,
        // not end up as an unforeseen error.
        EXPECT_EQ(r.err.find("Váratlan"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(missing));
    }
    // The first employer brings its working directory with it.
    const auto r = ber_cli({"employer", "create", "ceg", "--name", "Új Kft.", "--tax-number", "12345676-2-41"});
    EXPECT_EQ(r.code, ber::cli::kOk) << r.err;
    // BER_HOME is still set here, so the directory that was missing in the rows above is the one
    // that gets created.
    EXPECT_TRUE(std::filesystem::exists(missing / "ceg" / "ber1.ini"));
    EXPECT_EQ(ber_cli({"employer", "list"}).out, "Új Kft.\t" + (missing / "ceg").string() + "\n");
}

}  // namespace

namespace {

// Each command of the module is run there by the name the command line gives
// it: a name on one side only would be a command that fails when it runs.
TEST(CliModule, EveryModuleCommandHasItsWorkInTheModuleByTheSameName) {
    std::set<std::string> parancsok;
    for (const auto& c : all_commands()) parancsok.insert(c.name);
    const auto atadott = ber::cli::modul_parancsnevek();
    std::set<std::string> munkak;
    for (const auto& [nev, h] : ber::cli::modul_munkak()) munkak.insert(nev);
    // Compared as sets, so the order of the two lists does not matter.
    EXPECT_EQ(std::set<std::string>(atadott.begin(), atadott.end()), munkak);
    for (const auto& n : munkak) EXPECT_TRUE(parancsok.count(n)) << n;
    // The two fixed names keep the comparison above from passing on two empty lists.
    EXPECT_TRUE(munkak.count("print payslip"));
    EXPECT_FALSE(munkak.count("payroll store"));  // the program's own
}

// Without the module beside the program its commands are refused with a
// message naming it; the program's own commands still run.
TEST_F(CliUsage, AModuleCommandWithoutTheModuleIsRefusedByName) {
    // Counts on no ber-cli-modul standing beside the test program.
    const auto r = cli({"print", "employees", "--pdf", (work_ / "dolgozok.pdf").string()});
    EXPECT_EQ(r.code, ber::cli::kRefused);
    EXPECT_NE(r.err.find("modulja"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("ber-cli-modul"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(work_ / "dolgozok.pdf"));
    EXPECT_EQ(cli({"employee", "list"}).code, ber::cli::kOk);
}

}  // namespace
