/*
 * Turns an argument vector into one command run with an exit code. run reads the global options,
 * picks the command with the longest matching name, checks the remaining words against that
 * command's declared usage and calls its function, which opens an employer through
 * open_employer_for if it needs one. Args carries the parsed words throughout; once its usage
 * pointer is set, its accessors also check that the command declared what it asks for. Failures
 * travel as exceptions until run_guarded turns them into an Outcome, which run prints to the error
 * stream. Words that match no command lead to the help, a group's list or a usage error.
 */
#include "cli/cli.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "cli/json_input.hpp"
#include "common/numbers.hpp"
#include "common/rendszerhiba.hpp"
#include "common/text.hpp"
#include "shell/employer_list.hpp"
#include "shell/open_employer.hpp"
#include "shell/workdir.hpp"
#include "store/dbf_types.hpp"
#include "store/file_io.hpp"

namespace ber::cli {

namespace {

bool listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A command asking for what its declaration lacks: the program's mistake.
[[noreturn]] void undeclared(const std::string& what) {
    // A logic_error rather than a UsageError, so that run_guarded reports it as an unexpected
    // error and doesn't blame the user's typing with the command's help.
    throw std::logic_error("a parancs nem sorolja fel ezt: " + what);
}

}  // namespace

// While usage is still null the declaration check is skipped and the answer comes from the parsed
// flags alone.
bool Args::flag(const std::string& name) const {
    if (usage && !listed(usage->flags, name)) undeclared("--" + name);
    return listed(flags, name);
}

// Nullopt means the option wasn't given. An empty value, as in --name "", is a given option and
// comes back as an empty string.
std::optional<std::string> Args::option(const std::string& name) const {
    if (usage && !listed(usage->options, name)) undeclared("--" + name);
    auto it = options.find(name);
    if (it == options.end()) return std::nullopt;
    return it->second;
}

// Tests presence only: an empty value passes, so a command that needs content has to check for it.
std::string Args::required(const std::string& name) const {
    auto v = option(name);
    if (!v) throw UsageError("hiányzik a --" + name + " kapcsoló");
    return *v;
}

std::vector<std::string> Args::all(const std::string& name) const {
    if (usage && !listed(usage->repeated, name)) undeclared("--" + name);
    const auto it = repeated.find(name);
    return it == repeated.end() ? std::vector<std::string>{} : it->second;
}

// The first check is against the declaration, the second, in at(), against what was typed. A
// declared optional word that was left out makes at() throw, so a command looks at words.size()
// before asking for one. The reference points into this Args.
const std::string& Args::word(std::size_t i) const {
    if (usage && i >= usage->words.size()) undeclared(std::to_string(i + 1) + ". argumentum");
    return words.at(i);
}

// A relative directory is resolved against the process's current directory. Nothing here looks at
// the disk, so the result may not exist.
std::filesystem::path Args::workdir_unchecked() const {
    return std::filesystem::absolute(workdir ? *workdir : shell::default_workdir());
}

std::filesystem::path Args::workdir_path() const {
    const auto dir = workdir_unchecked();
    std::error_code ec;
    // The error_code overload doesn't throw, so a failed lookup ends in one of the refusals below,
    // which name the path and where it came from.
    const auto st = std::filesystem::status(dir, ec);
    if (std::filesystem::is_directory(st)) return dir;
    // These tests name the source of the path for the message: --workdir first, then a BER_HOME
    // that isn't empty, otherwise the default. They have to follow the same precedence as the path
    // itself, or the message would point the user at the wrong setting.
    std::string honnan = "alapértelmezés: ~/ber";
    if (workdir) honnan = "--workdir";
    else if (const char* h = std::getenv("BER_HOME"); h && *h) honnan = "BER_HOME";
    if (std::filesystem::exists(st))
        throw Refusal("A munkakönyvtár nem könyvtár: " + store::display_path(dir) + " (" + honnan + ").");
    throw Refusal("A munkakönyvtár nem létezik: " + store::display_path(dir) + " (" + honnan +
                  ").\nMásik munkakönyvtár: --workdir KÖNYVTÁR.\nÚj cég a munkakönyvtárral együtt: "
                  "ber-cli [--workdir KÖNYVTÁR] employer create CÉGKÖNYVTÁR --name NÉV --tax-number ADÓSZÁM");
}

// Messages go to the error stream, which keeps them apart from the results commands write to out.
void CliMessenger::info(const std::string& text) { err_ << text << "\n"; }
void CliMessenger::warning(const std::string& text) { err_ << "Figyelmeztetés: " << text << "\n"; }
// Nothing is read from the user: the answer was fixed by --yes at construction. The question and
// the answer are both written out, so the log shows what was decided.
bool CliMessenger::ask(const std::string& caption, const std::string& text) {
    err_ << caption << ": " << text << " -> " << (yes_ ? "Igen" : "Nem") << "\n";
    return yes_;
}

// whole_number reports bad input as a Refusal. Rethrown as a UsageError, the same text gives the
// usage exit code and is followed by the command's help.
int whole_arg(const std::string& text, int min, int max, const char* what) {
    try {
        return static_cast<int>(whole_number(text, min, max, what));
    } catch (const Refusal& e) {
        throw UsageError(e.what());
    }
}

int honap_opcio(const Args& a) {
    const std::string m = a.required("month");
    return whole_arg(m, 1, 12, "hónap");
}

// Nullopt comes back only when the option is absent. A value that can't be parsed throws, so a
// caller that falls back to a default, such as today, never hides a mistyped date.
std::optional<Date> datum_opcio(const Args& a, const char* nev) {
    const auto v = a.option(nev);
    if (!v) return std::nullopt;
    if (const auto d = parse_date(*v)) return d;
    throw UsageError(std::string("a --") + nev + " értéke ÉÉÉÉ.HH.NN alakú dátum legyen: " + *v);
}

// A relative --data counts from the working directory, not from the current one: with --workdir /x
// and --data abc the result is /x/abc. The working directory is checked first even when --data is
// absolute. Without --data, an empty list gives the working directory itself, a single employer is
// taken as it is, and several are refused with their names, since picking one would be a guess.
std::filesystem::path choose_data_dir(const Args& a) {
    const auto workdir = a.workdir_path();
    if (a.data) return a.data->is_absolute() ? *a.data : workdir / *a.data;
    const auto list = shell::cegbeolvas(workdir);
    if (list.empty()) return workdir;
    if (list.size() == 1) return list.front().directory;
    std::string names;
    for (const auto& e : list) names += "\n  " + e.name + " (" + store::display_path(e.directory) + ")";
    throw Refusal("Több cég van a munkakönyvtárban; válassza ki a --data kapcsolóval:" + names);
}

// An employer already held in io is reused and the directory options in a are then not consulted.
// A newly opened one isn't stored in io, so the caller must keep the returned pointer, and another
// call would open the files again.
std::shared_ptr<OpenedEmployer> open_employer_for(const Args& a, Io& io) {
    if (io.employer) return io.employer;
    auto e = std::make_shared<OpenedEmployer>();
    // The order matters: the working directory is prepared before choose_data_dir lists the
    // employers in it, and both paths must be in the context before file_nyitasok opens the
    // tables.
    e->ctx.munka_konyvtar = a.workdir_path();
    shell::prepare_workdir(e->ctx.munka_konyvtar);
    e->ctx.adat_konyvtar = choose_data_dir(a);
    shell::OpenOptions opt;
    opt.read_only = a.read_only;
    opt.accept_missing_tables = a.accept_missing_tables;
    shell::file_nyitasok(e->ctx, io.msg, opt);
    return e;
}

// The order of the groups here is the order in which the help lists the commands. match_command
// returns a pointer into this vector, so the caller keeps it alive while the command runs.
std::vector<Command> all_commands() {
    std::vector<Command> all;
    for (auto&& group : {employer_commands(), table_commands(), reference_commands(), employee_commands(), record_commands(),
                       payroll_commands(), occasional_commands(), print_commands(),
                       occasional_print_commands(), declaration_commands(), register_commands(), certificate_commands(),
                       maintenance_commands(), batch_commands()})
        for (auto& c : group) all.push_back(c);
    return all;
}

namespace {

// Lets scan_command_args tell a global option in the wrong place from an unknown one. The names
// must match those parse_global accepts; one left out here would be reported as unknown after a
// command.
const char* const kGlobalOptions[] = {"workdir", "data", "read-only", "yes", "accept-missing-tables"};

// The group of "payroll store" is "payroll"; a one-word command has none.
std::string group_of(const std::string& name) {
    const auto sp = name.find(' ');
    return sp == std::string::npos ? std::string() : name.substr(0, sp);
}

bool is_group(const std::vector<Command>& cmds, const std::string& word) {
    return std::any_of(cmds.begin(), cmds.end(), [&](const Command& c) { return group_of(c.name) == word; });
}

// Names and summaries in two columns, the names padded to the longest.
void print_list(std::ostream& out, const std::vector<const Command*>& list) {
    std::size_t width = 0;
    for (const auto* c : list) width = std::max(width, char_count(c->name));
    // The extra 2 is the gap between the columns: if the longest name has 13 characters, as
    // "payroll store" has, names are padded to 15.
    for (const auto* c : list) out << "  " << pad_right(c->name, width + 2) << c->summary << "\n";
}

void print_help(std::ostream& out, const std::vector<Command>& cmds) {
    out << "ber-cli - a bérprogram műveletei parancssorból\n\n"
           "Használat: ber-cli [--workdir KÖNYVTÁR] [--data CÉGKÖNYVTÁR] [--read-only] [--yes] [--accept-missing-tables]\n"
           "               PARANCS ...\n\n"
           "  --workdir   a munkakönyvtár (alapértelmezés: BER_HOME, különben ~/ber); léteznie kell,\n"
           "              csak az „employer create” hozza létre\n"
           "  --data      a cég adatkönyvtára (alapértelmezés: az egyetlen cég, vagy a munkakönyvtár)\n"
           "  --read-only megnyitás csak olvasásra, zárolás nélkül\n"
           "  --yes       a program kérdéseire Igen a válasz (különben a semmit sem változtató válasz)\n"
           "  --accept-missing-tables\n"
           "              a dolgozókkal vagy tárolt hónapokkal bíró cégből hiányzó táblák üresnek vehetők\n"
           "              (enélkül a bérszámfejtés ilyenkor nem fut)\n\n"
           "Az általános kapcsolók a parancs neve előtt állnak, a parancs saját kapcsolói és argumentumai\n"
           "utána.\n\n"
           "Parancsok (részletek: ber-cli help PARANCS; egy csoport: ber-cli help payroll):\n";
    std::vector<const Command*> list;
    for (const auto& c : cmds) list.push_back(&c);
    print_list(out, list);
}

void print_group(std::ostream& out, const std::vector<Command>& cmds, const std::string& group) {
    out << "Használat: ber-cli [általános kapcsolók] " << group << " PARANCS ...\n\n"
        << "Parancsok (részletek: ber-cli help " << group << " PARANCS):\n";
    std::vector<const Command*> list;
    for (const auto& c : cmds)
        if (group_of(c.name) == group) list.push_back(&c);
    print_list(out, list);
}

// Edits (insertions, deletions, changes) turning a into b.
std::size_t distance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

// "ismeretlen kapcsoló: --montth (talán: --month)" when a declared name is
// a typing slip away.
std::string unknown_option(const std::string& word, const Usage& u) {
    const std::string name = word.substr(2);
    std::string best;
    // Starting at 3 with a strict comparison admits only one or two edits, and on a tie the name
    // found first stays. "montth" is 1 away from "month", while a name 3 away gets no suggestion.
    std::size_t best_d = 3;
    for (const auto* names : {&u.options, &u.flags, &u.repeated})
        for (const auto& n : *names)
            if (const auto d = distance(name, n); d < best_d) best = n, best_d = d;
    return "ismeretlen kapcsoló: " + word + (best.empty() ? "" : " (talán: --" + best + ")");
}

// The length test keeps a bare "--" out. A single dash doesn't count, so "-5" is an ordinary word
// and can be a positional argument.
bool is_option_word(const std::string& s) { return s.size() > 2 && s.rfind("--", 0) == 0; }

// The command whose name is the longest run of words at argv[i].
const Command* match_command(const std::vector<Command>& cmds, int i, int argc, char** argv, int& used) {
    const Command* cmd = nullptr;
    used = 0;
    for (const auto& c : cmds) {
        std::vector<std::string> parts;
        // Splits the name at spaces. For "payroll store" e is 7 and gives "payroll", then b is 8,
        // e becomes npos, and the rest is taken as the last part before the loop stops.
        for (std::size_t b = 0, e = 0; e != std::string::npos; b = e + 1) {
            e = c.name.find(' ', b);
            parts.push_back(c.name.substr(b, e == std::string::npos ? e : e - b));
        }
        // The length is tested before any argv element is read, so a name longer than the
        // remaining words is dropped without reading past the end.
        bool match = i + static_cast<int>(parts.size()) <= argc;
        for (std::size_t k = 0; match && k < parts.size(); ++k) match = parts[k] == argv[i + static_cast<int>(k)];
        if (match && static_cast<int>(parts.size()) > used) {
            cmd = &c;
            used = static_cast<int>(parts.size());
        }
    }
    return cmd;
}

// Global options come first: their index ends where the command begins.
int parse_global(Args& a, int argc, char** argv) {
    int i = 1;
    auto value = [&](const std::string& opt) -> std::string {
        if (i + 1 >= argc) throw UsageError("a " + opt + " kapcsolónak érték kell");
        return argv[++i];
    };
    for (; i < argc; ++i) {
        const std::string s = argv[i];
        if (s == "--workdir") a.workdir = value(s);
        else if (s == "--data") a.data = value(s);
        else if (s == "--read-only") a.read_only = true;
        else if (s == "--yes") a.yes = true;
        else if (s == "--accept-missing-tables") a.accept_missing_tables = true;
        else break;
    }
    return i;
}

// No command matched: the help, a group's list, or a usage error.
int without_command(const std::vector<Command>& cmds, const std::vector<std::string>& rest, bool bare,
                    std::ostream& out, std::ostream& err) {
    // bare means the program was started with no arguments at all, which prints the help to out as
    // a success. Global options with no command after them also leave rest empty, but that is a
    // usage error and goes to err.
    if (rest.empty()) {
        if (!bare) err << "ber-cli: nincs megadva parancs\n\n";
        print_help(bare ? out : err, cmds);
        return bare ? kOk : kUsage;
    }
    if (rest[0] == "help" || rest[0] == "--help") {
        std::string topic;
        for (std::size_t k = 1; k < rest.size(); ++k) topic += (topic.empty() ? "" : " ") + rest[k];
        if (topic.empty()) {
            print_help(out, cmds);
            return kOk;
        }
        // An exact command name is tried before a group, so a one-word command would win over a
        // group of the same name.
        for (const auto& c : cmds)
            if (c.name == topic) {
                out << c.help;
                return kOk;
            }
        if (rest.size() == 2 && is_group(cmds, topic)) {
            print_group(out, cmds, topic);
            return kOk;
        }
        err << "ber-cli: ismeretlen parancs: " << topic << "\n\n";
        print_help(err, cmds);
        return kUsage;
    }
    if (is_group(cmds, rest[0])) {
        if (rest.size() == 1 || (rest.size() == 2 && rest[1] == "--help")) {
            print_group(out, cmds, rest[0]);
            return kOk;
        }
        // rest[1] exists here, because a group name standing alone has already returned above.
        err << "ber-cli: ismeretlen parancs: " << rest[0] << " " << rest[1] << "\n\n";
        print_group(err, cmds, rest[0]);
        return kUsage;
    }
    err << "ber-cli: " << (is_option_word(rest[0]) ? "ismeretlen kapcsoló: " : "ismeretlen parancs: ") << rest[0]
        << "\n\n";
    print_help(err, cmds);
    return kUsage;
}

}  // namespace

// A value never starts with "--" (that is the next option given after a
// forgotten value); "--" alone ends the options, so what follows is
// positional even if it looks like one.
void scan_command_args(Args& a, const Usage& u, const std::vector<std::string>& rest) {
    bool only_words = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const std::string& s = rest[i];
        if (!only_words && s == "--") {
            only_words = true;
        } else if (!only_words && is_option_word(s)) {
            const std::string name = s.substr(2);
            if (listed(u.options, name)) {
                // A plain option given twice is refused rather than letting one value silently
                // win. Repeated options collect their values in the order typed, and a flag given
                // twice is kept once.
                if (a.options.count(name)) throw UsageError("a " + s + " kapcsoló többször szerepel");
                if (i + 1 >= rest.size() || rest[i + 1].rfind("--", 0) == 0)
                    throw UsageError("a " + s + " kapcsolónak érték kell");
                a.options[name] = rest[++i];
            } else if (listed(u.repeated, name)) {
                if (i + 1 >= rest.size() || rest[i + 1].rfind("--", 0) == 0)
                    throw UsageError("a " + s + " kapcsolónak érték kell");
                a.repeated[name].push_back(rest[++i]);
            } else if (listed(u.flags, name)) {
                if (!listed(a.flags, name)) a.flags.push_back(name);
            } else if (std::find(std::begin(kGlobalOptions), std::end(kGlobalOptions), name) !=
                       std::end(kGlobalOptions)) {
                throw UsageError("a " + s + " általános kapcsoló, a parancs neve elé kell írni");
            } else {
                // Values are given as a separate word, so --month=3 is looked up as the name
                // "month=3" and ends here. It is two edits from "month", so the message suggests
                // --month if the command declares it.
                throw UsageError(unknown_option(s, u));
            }
        } else {
            a.words.push_back(s);
        }
    }
}

// A declared word beginning with '[' is optional. Words fill the declaration from the left, so
// only the first unfilled one is tested, which relies on optional words being declared after the
// required ones. With A and [B] declared, one word passes, and no words gives an error that names
// A alone.
void check_word_count(const Args& a, const Usage& u) {
    if (a.words.size() > u.words.size()) throw UsageError("fölösleges argumentum: " + a.words[u.words.size()]);
    if (a.words.size() < u.words.size() && u.words[a.words.size()].front() != '[') {
        std::string missing;
        for (std::size_t k = a.words.size(); k < u.words.size(); ++k)
            if (u.words[k].front() != '[') missing += (missing.empty() ? "" : ", ") + u.words[k];
        throw UsageError("hiányzó argumentum: " + missing);
    }
}

// A code returned by body passes through with no message, so a command that returns a refusal code
// has to report the reason itself. The last member of the Outcome is true just for a UsageError
// and makes run add the command's help.
Outcome run_guarded(const std::function<int()>& body) {
    try {
        return {body(), std::nullopt, false};
    } catch (const UsageError& e) {
        return {kUsage, e.what(), true};
    } catch (const shell::NotAnEmployerError& e) {
        return {kRefused,
                std::string(e.what()) +
                    "\nÚj cég létrehozása: ber-cli employer create KÖNYVTÁR --name NÉV --tax-number ADÓSZÁM",
                false};
    } catch (const Refusal& e) {
        return {kRefused, e.what(), false};
    } catch (const store::DbfError& e) {
        return {kRefused, e.what(), false};
    } catch (const store::IoError& e) {
        return {kRefused, e.what(), false};
    } catch (const EncodingError& e) {
        return {kRefused, e.what(), false};
    } catch (const std::system_error& e) {  // filesystem_error among them
        return {kRefused, hiba_szoveg(e), false};
    } catch (const nlohmann::json::exception& e) {
        // The handlers are tried in order, so std::exception must stay last: placed earlier, it
        // would catch system_error and the JSON exceptions and lose their own wording.
        return {kRefused, json_hiba(e), false};
    } catch (const std::exception& e) {
        return {kRefused, std::string("Váratlan hiba: ") + e.what(), false};
    }
}

int run(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const auto cmds = all_commands();
    Args args;
    int i = 1;
    try {
        i = parse_global(args, argc, argv);
    } catch (const UsageError& e) {
        err << "ber-cli: " << e.what() << "\n";
        return kUsage;
    }
    int used = 0;
    const Command* cmd = match_command(cmds, i, argc, argv, used);
    if (!cmd) return without_command(cmds, std::vector<std::string>(argv + i, argv + argc), argc == 1, out, err);
    i += used;
    // --help anywhere after the command wins before the arguments are checked or anything is
    // opened, so it works even on an incomplete command line. A "--" ends the search, because the
    // words after it are positional.
    for (int k = i; k < argc && std::string(argv[k]) != "--"; ++k)
        if (std::string(argv[k]) == "--help") {
            out << cmd->help;
            return kOk;
        }
    CliMessenger msg(err, args.yes);
    Io io{out, err, msg, nullptr};
    const Outcome r = run_guarded([&] {
        scan_command_args(args, cmd->usage, std::vector<std::string>(argv + i, argv + argc));
        check_word_count(args, cmd->usage);
        // Scanning and counting get the usage as a parameter. The pointer is set just before the
        // command runs, so that from then on the accessors check every name it asks for.
        args.usage = &cmd->usage;
        return cmd->run(args, io);
    });
    // The message can be dereferenced without a test here because run_guarded sets usage only
    // together with a message.
    if (r.usage) err << "ber-cli " << cmd->name << ": " << *r.message << "\n" << cmd->help;
    else if (r.message) err << *r.message << "\n";
    return r.code;
}

}  // namespace ber::cli
