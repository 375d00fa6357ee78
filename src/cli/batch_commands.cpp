// ber-cli batch: many commands in one process on one opened employer, a
// JSON line each, and one JSON result line for each command run.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "cli/json_input.hpp"
#include "common/text.hpp"
#include "shell/open_employer.hpp"
#include "store/data_dir.hpp"

namespace ber::cli {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Commands a batch does not run, and why.
const std::map<std::string, std::string> kNemKotegben = {
    {"batch", "egy köteg nem indíthat újabb köteget"},
    {"open", "a köteg már megnyitotta a céget, és a köteg végéig nyitva tartja"},
    {"employer create", "új céget hoz létre, a köteg pedig egy megnyitott cégen dolgozik"},
};

// Where a command takes its JSON: the positional word "JSON" (or "[JSON]")
// or, for the payroll sheet, the --sheet option.
std::optional<std::size_t> json_szo(const Usage& u) {
    for (std::size_t k = 0; k < u.words.size(); ++k)
        if (u.words[k] == "JSON" || u.words[k] == "[JSON]") return k;
    return std::nullopt;
}

bool van_lap(const Usage& u) { return std::find(u.options.begin(), u.options.end(), "sheet") != u.options.end(); }

struct KotegSor {
    const Command* cmd = nullptr;
    Args args;
};

// A line as a command ready to run: {"command": [...], "args": [...],
// "input": ...}. Refusal or UsageError for anything else.
KotegSor sor_parancsa(const std::string& text, const std::vector<Command>& cmds, const Args& kozos, bool stdin_olvas,
                 ordered_json& parancs, const Command*& cmd) {
    const json j = parse_json(text);
    if (!j.is_object())
        throw Refusal("A sor egy JSON objektum legyen: {\"command\": [\"employee\", \"add\"], \"input\": {…}}.");
    if (j.contains("command")) parancs = j["command"];
    for (const auto& [k, v] : j.items())
        if (k != "command" && k != "args" && k != "input")
            throw Refusal("Ismeretlen mező a sorban: „" + k + "” (lehet: command, args, input).");
    auto szavak = [&](const char* mezo, const std::string& minta) {
        const json& v = j[mezo];
        const bool jo = v.is_array() && std::all_of(v.begin(), v.end(), [](const json& w) { return w.is_string(); });
        if (!jo) throw Refusal(std::string("A(z) „") + mezo + "” szövegek listája legyen, pl. " + minta + ".");
        return v.get<std::vector<std::string>>();
    };
    if (!j.contains("command"))
        throw Refusal("A sorból hiányzik a „command”: a parancs szavai, pl. [\"employee\", \"add\"].");
    const auto nev_szavai = szavak("command", "[\"employee\", \"add\"]");
    std::string nev;
    for (const auto& w : nev_szavai) nev += (nev.empty() ? "" : " ") + w;
    if (const auto it = kNemKotegben.find(nev); it != kNemKotegben.end())
        throw Refusal("A(z) „" + nev + "” parancs kötegben nem futtatható: " + it->second + ".");
    KotegSor s;
    for (const auto& c : cmds)
        if (c.name == nev) s.cmd = &c;
    if (!s.cmd) {
        for (const auto& c : cmds)
            if (nev.rfind(c.name + " ", 0) == 0)
                throw Refusal("Ismeretlen parancs: „" + nev + "”; a(z) „" + c.name +
                              "” további szavai az „args” listába valók.");
        throw Refusal("Ismeretlen parancs: „" + nev + "” (a parancsok listája: ber-cli help).");
    }
    cmd = s.cmd;

    const Usage& u = s.cmd->usage;
    s.args.workdir = kozos.workdir;
    s.args.data = kozos.data;
    s.args.read_only = kozos.read_only;
    s.args.yes = kozos.yes;
    s.args.accept_missing_tables = kozos.accept_missing_tables;
    if (j.contains("args")) scan_command_args(s.args, u, szavak("args", "[\"--month\", \"01\"]"));
    if (j.contains("input")) {
        const std::string bemenet = j["input"].dump();
        if (const auto k = json_szo(u)) {
            if (s.args.words.size() > *k)
                throw UsageError("a JSON bemenetet az „input” adja; az „args” ne adja meg még egyszer");
            if (s.args.words.size() < *k) {
                std::string hianyzo;
                for (std::size_t i = s.args.words.size(); i < *k; ++i)
                    hianyzo += (hianyzo.empty() ? "" : ", ") + u.words[i];
                throw UsageError("hiányzó argumentum: " + hianyzo + " (az „args” adja, az „input” előtt)");
            }
            s.args.words.push_back(bemenet);
        } else if (van_lap(u)) {
            if (s.args.options.count("sheet"))
                throw UsageError("a lapot az „input” adja; az „args” ne adja meg még egyszer (--sheet)");
            s.args.options["sheet"] = bemenet;
        } else {
            throw UsageError("a parancs nem vár JSON bemenetet („input”)");
        }
    }
    check_word_count(s.args, u);
    // The batch reads standard input line by line: a command must not read
    // the rest of it as its own JSON.
    if (stdin_olvas) {
        const auto k = json_szo(u);
        const bool szo = k && *k < s.args.words.size() && s.args.words[*k] == "-";
        const bool lap = van_lap(u) && s.args.options.count("sheet") && s.args.options["sheet"] == "-";
        if (szo || lap)
            throw Refusal("A köteg a szabványos bemenetről olvas, a sor JSON bemenete nem lehet „-”; "
                          "adja meg az „input” mezőben.");
    }
    s.args.usage = &u;
    return s;
}

// A command's standard output in its result: its JSON as JSON (one value a
// line as a list of them), other text as a string, no output as null.
ordered_json kimenet(const std::string& text) {
    if (trim(text).empty()) return nullptr;
    if (auto v = ordered_json::parse(text, nullptr, false); !v.is_discarded()) return v;
    ordered_json sorok = ordered_json::array();
    for (const auto& l : split_lines(text)) {
        if (trim(l).empty()) continue;
        auto v = ordered_json::parse(l, nullptr, false);
        if (v.is_discarded()) return trim_right(text);
        sorok.push_back(std::move(v));
    }
    return sorok;
}

// Every line of `text` to standard error, after the line's place.
void tovabbit(std::ostream& err, const std::string& hely, const std::string& text) {
    for (const auto& l : split_lines(trim_right(text))) err << hely << l << "\n";
}

int batch(const Args& a, Io& io) {
    const std::string fajl = a.word(0);
    const bool stdin_olvas = fajl == "-";
    std::ifstream f;
    if (!stdin_olvas) {
        f.open(std::filesystem::u8path(fajl), std::ios::binary);
        if (!f) throw Refusal("A fájl nem olvasható: " + fajl);
    }
    std::istream& in = stdin_olvas ? std::cin : f;
    const bool tovabb = a.flag("keep-going");
    const auto cmds = all_commands();

    // Opened once, as every command opens it; commands find it in their Io.
    auto ceg = open_employer_for(a, io);
    bool hibas = false;
    std::string text;
    for (std::size_t n = 1; std::getline(in, text); ++n) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (n == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
        const std::string t = trim(text);
        if (t.empty() || t.front() == '#') continue;

        const std::string hely = (stdin_olvas ? std::string("bemenet") : fajl) + ":" + std::to_string(n) + ": ";
        ordered_json parancs = nullptr;
        const Command* cmd = nullptr;
        std::ostringstream out, err;
        CliMessenger msg(err, a.yes);
        const Outcome r = run_guarded([&] {
            KotegSor s = sor_parancsa(text, cmds, a, stdin_olvas, parancs, cmd);
            // A restore closes the employer; the next command opens it
            // again, as the program does after a restore.
            if (!ceg->ctx.data) {
                Io nyito{io.out, io.err, io.msg, nullptr};
                ceg = open_employer_for(a, nyito);
            }
            // A command run alone starts from the pick lists and identity
            // the tables and ber1.ini hold now, whatever the commands before
            // it changed.
            shell::load_lists(ceg->ctx);
            shell::load_identity(ceg->ctx);
            Io sor_io{out, err, msg, ceg};
            return s.cmd->run(s.args, sor_io);
        });
        // What the command changed without committing goes, as it would
        // when the command ends alone: a failed command leaves nothing.
        if (ceg->ctx.data && ceg->ctx.data->has_changes()) ceg->ctx.data->rollback();

        ordered_json eredmeny = {{"sor", n}, {"parancs", parancs}, {"ok", r.code == kOk}};
        std::string hiba;
        if (r.message) {
            hiba = r.usage && cmd ? "ber-cli " + cmd->name + ": " + *r.message : *r.message;
        } else {
            eredmeny["kimenet"] = kimenet(out.str());
            const std::string uzenet = trim(err.str());
            if (r.code != kOk)
                hiba = uzenet.empty() ? "A parancs sikertelen (kilépési kód: " + std::to_string(r.code) + ")." : uzenet;
        }
        if (r.code != kOk) eredmeny["hiba"] = hiba;
        // A message may carry bytes that are no UTF-8 (a file name): they
        // must not end the batch.
        io.out << eredmeny.dump(-1, ' ', false, ordered_json::error_handler_t::replace) << "\n";
        io.out.flush();
        tovabbit(io.err, hely, err.str());
        if (r.message) tovabbit(io.err, hely, hiba);
        if (r.code != kOk) {
            hibas = true;
            if (!tovabb) {
                io.err << "A köteg a(z) " << n << ". sornál megállt (folytatás a hibás sor után: --keep-going).\n";
                break;
            }
        }
    }
    return hibas ? kRefused : kOk;
}

}  // namespace

std::vector<Command> batch_commands() {
    return {{"batch", "sok parancs egy folyamatban, egyszer megnyitott cégen (soronként egy JSON)",
             "Használat: ber-cli [általános kapcsolók] batch FÁJL [--keep-going]\n"
             "A FÁJL (vagy -: a szabványos bemenet) minden sora egy parancs, JSON objektumként:\n"
             "  {\"command\": [\"employee\", \"add\"], \"input\": {\"adojel\": \"8000000008\", …}}\n"
             "  {\"command\": [\"employee\", \"edit\"], \"args\": [\"8000000008\"], \"input\": {\"alapber\": 450000}}\n"
             "  command  a parancs neve szavanként (kötelező)\n"
             "  args     a parancs további szavai és saját kapcsolói, ahogy a parancssoron a neve után\n"
             "           állnának (szövegek listája)\n"
             "  input    a parancs JSON bemenete: a parancs JSON argumentuma, a payroll open, preview és\n"
             "           store parancsnál a lap\n"
             "Az üres és a #-tel kezdődő sorok kimaradnak. A cég egyszer nyílik meg, az általános kapcsolók\n"
             "(a batch előtt) minden sorra érvényesek: a program kérdéseire --yes esetén Igen a válasz,\n"
             "különben a semmit sem változtató válasz. Minden parancs úgy tárol, mint egymagában: egy\n"
             "sikertelen sorból semmi sem marad meg.\n"
             "Az első sikertelen sornál a köteg megáll (a korábbi sorok eredménye megmarad).\n"
             "  --keep-going  a sikertelen sor után is folytatja a következő sorral\n"
             "Kimenet: minden lefuttatott sorra egy JSON sor: {\"sor\": 3, \"parancs\": [\"employee\", \"add\"],\n"
             "\"ok\": true, \"kimenet\": …}; a kimenet a parancs JSON kimenete (soronkénti JSON esetén azok\n"
             "listája), más kimenet szövegként, üres kimenet null; sikertelen sornál \"ok\": false és\n"
             "\"hiba\": a program üzenete. A parancsok üzenetei a hibakimeneten, a sor helyével.\n"
             "Kötegben nem futtatható: batch, open, employer create.\n"
             "Kilépési kód: 0, ha minden sor sikerült, 1, ha volt sikertelen sor.\n"
             "Példa: ber-cli --data minta --yes batch dolgozok.jsonl --keep-going\n",
             {.flags = {"keep-going"}, .words = {"FÁJL"}}, batch}};
}

}  // namespace ber::cli
