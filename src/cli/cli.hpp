#pragma once
// ber-cli: the engine's operations from the command line.
//   ber-cli [--workdir DIR] [--data DIR] [--read-only] [--yes] [--accept-missing-tables] COMMAND ...
// Exit status: 0 success, 1 the system refused (its message on standard
// error; a working directory that does not exist is one), 2 usage error (a
// command, option or argument the command line should not have, or one
// missing).
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/dates.hpp"
#include "common/messages.hpp"

namespace ber::store {
class DbfTable;
}

namespace ber::cli {

inline constexpr int kOk = 0;
inline constexpr int kRefused = 1;
inline constexpr int kUsage = 2;

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a command takes after its name: options with a value ("--month 03"),
// flags ("--json") and positional arguments, every one of them required, in
// this order. The command line is checked against it before the command runs
// (anything else is a usage error naming the word), and the command reads its
// arguments through Args, which knows only these names. "--help" is every
// command's.
struct Usage {
    std::vector<std::string> options{};  // names without the dashes
    std::vector<std::string> flags{};
    std::vector<std::string> repeated{};  // options that may be given several times ("--set K=V --set …")
    std::vector<std::string> words{};    // as the help names them: "ADÓJEL[/SORSZ]", "JSON";
                                         // "[JSON]": optional, and so is every word after it
};

// Parsed command line: global options, then the command words and its own
// options ("--name VALUE", "--json").
struct Args {
    std::optional<std::filesystem::path> workdir;
    std::optional<std::filesystem::path> data;
    bool read_only = false;
    bool yes = false;
    bool accept_missing_tables = false;
    std::vector<std::string> words;               // positional arguments, as many as the command declares
    std::map<std::string, std::string> options;   // --key value
    std::vector<std::string> flags;               // --flag
    std::map<std::string, std::vector<std::string>> repeated;  // --set a --set b, in order
    const Usage* usage = nullptr;                 // the command's declaration, once one is chosen

    // A name or position the declaration lacks is the command's own mistake:
    // std::logic_error, never an answer that silently says "not given".
    bool flag(const std::string& name) const;
    std::optional<std::string> option(const std::string& name) const;
    std::string required(const std::string& name) const;
    // Every value of a repeatable option, in the order given.
    std::vector<std::string> all(const std::string& name) const;
    const std::string& word(std::size_t i) const;

    // The working directory (--workdir, else as shell::default_workdir says),
    // absolute; a refusal naming it when it does not exist or is no directory.
    std::filesystem::path workdir_path() const;
    // The same unchecked, for the command that creates it with a new employer.
    std::filesystem::path workdir_unchecked() const;
};

// Prints to standard error; questions take --yes, else the answer that
// changes nothing.
class CliMessenger : public Messenger {
public:
    CliMessenger(std::ostream& err, bool yes) : err_(err), yes_(yes) {}
    void info(const std::string& text) override;
    void warning(const std::string& text) override;
    bool ask(const std::string& caption, const std::string& text) override;

private:
    std::ostream& err_;
    bool yes_;
};

struct OpenedEmployer;

struct Io {
    std::ostream& out;
    std::ostream& err;
    Messenger& msg;
    // The employer a batch opened for all its commands: open_employer_for
    // hands this one out instead of opening the directory again.
    std::shared_ptr<OpenedEmployer> employer;
};

using Handler = std::function<int(const Args&, Io&)>;

struct Command {
    std::string name;     // "employer create", "table dump", ...
    std::string summary;  // one line
    std::string help;     // usage and an example
    Usage usage;
    Handler run;
};

// Every command group registers here.
std::vector<Command> employer_commands();
std::vector<Command> table_commands();
std::vector<Command> reference_commands();
std::vector<Command> employee_commands();
std::vector<Command> record_commands();
std::vector<Command> payroll_commands();
std::vector<Command> print_commands();
std::vector<Command> occasional_commands();
std::vector<Command> occasional_print_commands();
std::vector<Command> declaration_commands();
std::vector<Command> certificate_commands();
std::vector<Command> register_commands();
std::vector<Command> maintenance_commands();
std::vector<Command> batch_commands();

// All of them, in the order the help lists them.
std::vector<Command> all_commands();

// A whole number of a command-line word or option, within [min, max];
// UsageError naming it otherwise.
int whole_arg(const std::string& text, int min, int max, const char* what);

// The month (1-12) of the required --month option.
int honap_opcio(const Args& a);

// A date option (--from, --date …): nullopt when it is not given; a
// UsageError naming it when it is no date.
std::optional<Date> datum_opcio(const Args& a, const char* nev);

// The employee record named "8000000008" or "8000000008/2" (the number is
// needed when the person has several relationships).
std::size_t dolgozo_rekord(const store::DbfTable& sz, const std::string& key);

// The employer directory the command works on: --data, else as the program
// picks at start (the only employer, or the working directory when there is
// none); several employers without --data is a refusal naming them.
std::filesystem::path choose_data_dir(const Args& a);

// Opens the chosen employer as the program does (upgrades included); its
// messages go to standard error. Within a batch: the batch's employer.
std::shared_ptr<OpenedEmployer> open_employer_for(const Args& a, Io& io);

// The words after a command's name (options, flags, positional words) into
// `a`, each checked against the declaration; UsageError naming the first
// one it lacks. The number of positional words is checked apart, so that a
// batch can add the one its line gives as "input".
void scan_command_args(Args& a, const Usage& u, const std::vector<std::string>& rest);
void check_word_count(const Args& a, const Usage& u);

// How a command ended: its exit status and, for a failure it threw, what
// ber-cli says about it (a usage error without the command's help).
struct Outcome {
    int code = kOk;
    std::optional<std::string> message;  // set when it threw
    bool usage = false;
};
// Runs `body` with the failures every command may throw turned into an
// Outcome.
Outcome run_guarded(const std::function<int()>& body);

int run(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace ber::cli

#include "shell/employer_context.hpp"

namespace ber::cli {
struct OpenedEmployer {
    shell::EmployerContext ctx;
    store::DataDir& dir() { return *ctx.data; }
};
}  // namespace ber::cli
