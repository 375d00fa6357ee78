#include "cli/cli.hpp"

#include <iostream>

#include "common/numbers.hpp"
#include "common/text.hpp"
#include "shell/employer_list.hpp"
#include "shell/open_employer.hpp"
#include "shell/workdir.hpp"
#include "store/dbf_types.hpp"
#include "store/file_io.hpp"

namespace ber::cli {

bool Args::flag(const std::string& name) const {
    for (const auto& f : flags)
        if (f == name) return true;
    return false;
}

std::optional<std::string> Args::option(const std::string& name) const {
    auto it = options.find(name);
    if (it == options.end()) return std::nullopt;
    return it->second;
}

std::string Args::required(const std::string& name) const {
    auto v = option(name);
    if (!v) throw UsageError("hiányzik a --" + name + " kapcsoló");
    return *v;
}

std::filesystem::path Args::workdir_path() const { return workdir ? *workdir : shell::default_workdir(); }

void CliMessenger::info(const std::string& text) { err_ << text << "\n"; }
void CliMessenger::warning(const std::string& text) { err_ << "Figyelmeztetés: " << text << "\n"; }
bool CliMessenger::ask(const std::string& caption, const std::string& text) {
    err_ << caption << ": " << text << " -> " << (yes_ ? "Igen" : "Nem") << "\n";
    return yes_;
}

int whole_arg(const std::string& text, int min, int max, const char* what) {
    try {
        return static_cast<int>(whole_number(text, min, max, what));
    } catch (const Refusal& e) {
        throw UsageError(e.what());
    }
}

std::filesystem::path choose_data_dir(const Args& a) {
    const auto workdir = std::filesystem::absolute(a.workdir_path());
    if (a.data) return a.data->is_absolute() ? *a.data : workdir / *a.data;
    const auto list = shell::cegbeolvas(workdir);
    if (list.empty()) return workdir;
    if (list.size() == 1) return list.front().directory;
    std::string names;
    for (const auto& e : list) names += "\n  " + e.name + " (" + store::display_path(e.directory) + ")";
    throw Refusal("Több cég van a munkakönyvtárban; válassza ki a --data kapcsolóval:" + names);
}

std::unique_ptr<OpenedEmployer> open_employer_for(const Args& a, Io& io) {
    auto e = std::make_unique<OpenedEmployer>();
    e->ctx.munka_konyvtar = std::filesystem::absolute(a.workdir_path());
    shell::prepare_workdir(e->ctx.munka_konyvtar);
    e->ctx.adat_konyvtar = choose_data_dir(a);
    shell::OpenOptions opt;
    opt.read_only = a.read_only;
    opt.accept_missing_tables = a.accept_missing_tables;
    shell::file_nyitasok(e->ctx, io.msg, opt);
    return e;
}

namespace {

std::vector<Command> all_commands() {
    std::vector<Command> all;
    for (auto&& group : {employer_commands(), table_commands(), reference_commands(), employee_commands(), record_commands(),
                       payroll_commands(), print_commands()})
        for (auto& c : group) all.push_back(c);
    return all;
}

void print_help(std::ostream& out, const std::vector<Command>& cmds) {
    out << "ber-cli - a bérprogram műveletei parancssorból\n\n"
           "Használat: ber-cli [--workdir KÖNYVTÁR] [--data CÉGKÖNYVTÁR] [--read-only] [--yes] [--accept-missing-tables]\n"
           "               PARANCS ...\n\n"
           "  --workdir   a munkakönyvtár (alapértelmezés: BER_HOME, különben ~/ber)\n"
           "  --data      a cég adatkönyvtára (alapértelmezés: az egyetlen cég, vagy a munkakönyvtár)\n"
           "  --read-only megnyitás csak olvasásra, zárolás nélkül\n"
           "  --yes       a program kérdéseire Igen a válasz (különben a semmit sem változtató válasz)\n"
           "  --accept-missing-tables\n"
           "              a dolgozókkal vagy tárolt hónapokkal bíró cégből hiányzó táblák üresnek vehetők\n"
           "              (enélkül a bérszámfejtés ilyenkor nem fut)\n\n"
           "Parancsok (részletek: ber-cli PARANCS --help):\n";
    for (const auto& c : cmds) out << "  " << pad_right(c.name, 18) << c.summary << "\n";
}

// Global options come first; a command's options follow its words.
Args parse(int argc, char** argv, const std::vector<Command>& cmds, const Command*& cmd) {
    Args a;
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
    // The longest command name made of the next words.
    cmd = nullptr;
    std::size_t used = 0;
    for (const auto& c : cmds) {
        const auto parts = [&] {
            std::vector<std::string> p;
            std::size_t s = 0, e;
            while ((e = c.name.find(' ', s)) != std::string::npos) {
                p.push_back(c.name.substr(s, e - s));
                s = e + 1;
            }
            p.push_back(c.name.substr(s));
            return p;
        }();
        bool match = i + static_cast<int>(parts.size()) <= argc;
        for (std::size_t k = 0; match && k < parts.size(); ++k) match = parts[k] == argv[i + static_cast<int>(k)];
        if (match && parts.size() > used) {
            cmd = &c;
            used = parts.size();
        }
    }
    i += static_cast<int>(used);
    for (; i < argc; ++i) {
        const std::string s = argv[i];
        if (s.size() > 2 && s.rfind("--", 0) == 0) {
            const std::string name = s.substr(2);
            if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0 && name != "json" && name != "help" &&
                name != "deleted" && name != "save" && name != "archive")
                a.options[name] = argv[++i];
            else
                a.flags.push_back(name);
        } else {
            a.words.push_back(s);
        }
    }
    return a;
}

}  // namespace

int run(int argc, char** argv, std::ostream& out, std::ostream& err) {
    const auto cmds = all_commands();
    const Command* cmd = nullptr;
    Args args;
    try {
        args = parse(argc, argv, cmds, cmd);
    } catch (const UsageError& e) {
        err << "ber-cli: " << e.what() << "\n";
        return kUsage;
    }
    if (!cmd) {
        const bool asked = argc == 1 || (!args.words.empty() && args.words[0] == "help") || args.flag("help");
        if (!asked && !args.words.empty()) err << "ber-cli: ismeretlen parancs: " << args.words[0] << "\n\n";
        print_help(asked ? out : err, cmds);
        return asked ? kOk : kUsage;
    }
    if (args.flag("help")) {
        out << cmd->help;
        return kOk;
    }
    CliMessenger msg(err, args.yes);
    Io io{out, err, msg};
    try {
        return cmd->run(args, io);
    } catch (const UsageError& e) {
        err << "ber-cli " << cmd->name << ": " << e.what() << "\n" << cmd->help;
        return kUsage;
    } catch (const shell::NotAnEmployerError& e) {
        err << e.what() << "\n"
            << "Új cég létrehozása: ber-cli employer create KÖNYVTÁR --name NÉV --tax-number ADÓSZÁM\n";
        return kRefused;
    } catch (const Refusal& e) {
        err << e.what() << "\n";
        return kRefused;
    } catch (const store::DbfError& e) {
        err << e.what() << "\n";
        return kRefused;
    } catch (const store::IoError& e) {
        err << e.what() << "\n";
        return kRefused;
    } catch (const EncodingError& e) {
        err << e.what() << "\n";
        return kRefused;
    } catch (const std::exception& e) {
        err << "Váratlan hiba: " << e.what() << "\n";
        return kRefused;
    }
}

}  // namespace ber::cli
