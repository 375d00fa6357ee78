#include "reports/pdf_darabolas.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

namespace ber::reports {

namespace {

bool szokoz(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool hatarolo(char c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' ||
           c == '/' || c == '%';
}

std::optional<long> egesz(std::string_view s) {
    long v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// An indirect reference "N 0 R" inside an object's dictionary part, by its
// place in that part.
struct Hivatkozas {
    std::size_t tol, ig;  // from the number to past the "R"
    long szam;
};

// A token of an object's dictionary part: a name ("/Kids"), a bracket, a
// word or number; strings and comments are stepped over.
struct Token {
    enum Fajta { Nev, Nyit, Zar, Szo, Egyeb } fajta;
    std::size_t tol, ig;
};

// The dictionary part of an object (everything between "obj" and "stream"
// or "endobj"): its tokens, its references, and where it ends.
struct Fej {
    std::vector<Token> tokenek;
    std::vector<Hivatkozas> hivatkozasok;
    std::size_t vege = 0;  // where "stream" or "endobj" starts
    bool rendben = false;
};

Fej fej_olvasas(std::string_view s) {
    Fej f;
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const char c = s[i];
        if (szokoz(c)) {
            ++i;
        } else if (c == '%') {
            while (i < n && s[i] != '\n' && s[i] != '\r') ++i;
        } else if (c == '(') {
            int mely = 0;
            for (; i < n; ++i) {
                if (s[i] == '\\') ++i;
                else if (s[i] == '(') ++mely;
                else if (s[i] == ')' && --mely == 0) break;
            }
            if (i >= n) return f;
            ++i;
            f.tokenek.push_back({Token::Egyeb, i, i});
        } else if (c == '<' && i + 1 < n && s[i + 1] == '<') {
            f.tokenek.push_back({Token::Egyeb, i, i + 2});
            i += 2;
        } else if (c == '>' && i + 1 < n && s[i + 1] == '>') {
            f.tokenek.push_back({Token::Egyeb, i, i + 2});
            i += 2;
        } else if (c == '<') {
            const auto z = s.find('>', i);
            if (z == std::string_view::npos) return f;
            f.tokenek.push_back({Token::Egyeb, i, z + 1});
            i = z + 1;
        } else if (c == '[' || c == ']') {
            f.tokenek.push_back({c == '[' ? Token::Nyit : Token::Zar, i, i + 1});
            ++i;
        } else if (c == '/') {
            std::size_t j = i + 1;
            while (j < n && !szokoz(s[j]) && !hatarolo(s[j])) ++j;
            f.tokenek.push_back({Token::Nev, i, j});
            i = j;
        } else if (hatarolo(c)) {
            f.tokenek.push_back({Token::Egyeb, i, i + 1});
            ++i;
        } else {
            std::size_t j = i;
            while (j < n && !szokoz(s[j]) && !hatarolo(s[j])) ++j;
            const std::string_view szo = s.substr(i, j - i);
            if (szo == "stream" || szo == "endobj") {
                f.vege = i;
                f.rendben = true;
                return f;
            }
            if (szo == "R" && f.tokenek.size() >= 2) {
                const Token& a = f.tokenek[f.tokenek.size() - 2];
                const Token& b = f.tokenek.back();
                const auto szam = a.fajta == Token::Szo ? egesz(s.substr(a.tol, a.ig - a.tol)) : std::nullopt;
                const auto gen = b.fajta == Token::Szo ? egesz(s.substr(b.tol, b.ig - b.tol)) : std::nullopt;
                if (szam && gen) {
                    if (*gen != 0) return f;  // the writer never makes another generation
                    f.hivatkozasok.push_back({a.tol, j, *szam});
                }
            }
            f.tokenek.push_back({Token::Szo, i, j});
            i = j;
        }
    }
    return f;
}

struct Objektum {
    std::size_t tol = 0, ig = 0;  // the whole "N 0 obj ... endobj" span
    std::size_t fej_tol = 0;      // past "obj"
    Fej fej;
};

// The object `szam` of the span [tol, ig): "szam 0 obj", its dictionary part.
std::optional<Objektum> objektum(std::string_view pdf, long szam, std::size_t tol, std::size_t ig) {
    const std::string elej = std::to_string(szam) + " 0 obj";
    if (tol + elej.size() > ig || ig > pdf.size() || pdf.substr(tol, elej.size()) != elej) return std::nullopt;
    Objektum o;
    o.tol = tol;
    o.ig = ig;
    o.fej_tol = tol + elej.size();
    o.fej = fej_olvasas(pdf.substr(o.fej_tol, ig - o.fej_tol));
    if (!o.fej.rendben) return std::nullopt;
    return o;
}

// The value (a reference) that follows the name `kulcs` in a dictionary part.
std::optional<long> hivatkozas_utan(std::string_view s, const Fej& f, std::string_view kulcs) {
    for (std::size_t k = 0; k < f.tokenek.size(); ++k) {
        const Token& t = f.tokenek[k];
        if (t.fajta != Token::Nev || s.substr(t.tol, t.ig - t.tol) != kulcs) continue;
        for (const auto& h : f.hivatkozasok)
            if (h.tol >= t.ig) return k + 1 < f.tokenek.size() && f.tokenek[k + 1].tol == h.tol
                                          ? std::optional<long>(h.szam)
                                          : std::nullopt;
    }
    return std::nullopt;
}

struct Dokumentum {
    std::string_view fejlec;  // "%PDF-1.4" and the binary comment
    std::map<long, Objektum> objektumok;
    long gyoker = 0;          // the catalog
    long info = 0;            // the document information (0: none)
    long lapfa = 0;           // the page tree's root
    std::vector<long> lapok;  // the pages in order
};

std::optional<Dokumentum> beolvasas(std::string_view pdf) {
    Dokumentum d;
    const auto sx = pdf.rfind("startxref");
    if (sx == std::string_view::npos) return std::nullopt;
    std::size_t i = sx + 9;
    while (i < pdf.size() && szokoz(pdf[i])) ++i;
    std::size_t j = i;
    while (j < pdf.size() && pdf[j] >= '0' && pdf[j] <= '9') ++j;
    const auto xref = egesz(pdf.substr(i, j - i));
    if (!xref || *xref <= 0 || static_cast<std::size_t>(*xref) >= sx) return std::nullopt;
    if (pdf.substr(static_cast<std::size_t>(*xref), 5) != "xref\n") return std::nullopt;

    // Subsections "first count" of 20-byte entries, then the trailer.
    std::map<std::size_t, long> helyek;  // offset -> object
    std::size_t p = static_cast<std::size_t>(*xref) + 5;
    while (pdf.substr(p, 7) != "trailer") {
        const auto sor = pdf.find('\n', p);
        if (sor == std::string_view::npos) return std::nullopt;
        const std::string_view fej = pdf.substr(p, sor - p);
        const auto sp = fej.find(' ');
        if (sp == std::string_view::npos) return std::nullopt;
        const auto elso = egesz(fej.substr(0, sp)), db = egesz(fej.substr(sp + 1));
        if (!elso || !db || *elso < 0 || *db < 0) return std::nullopt;
        p = sor + 1;
        for (long k = 0; k < *db; ++k, p += 20) {
            if (p + 20 > sx) return std::nullopt;
            const std::string_view e = pdf.substr(p, 20);
            if (e[17] == 'f') continue;
            const auto hely = egesz(e.substr(0, 10));
            if (e[17] != 'n' || !hely || *hely < 0 || *hely >= *xref || e.substr(11, 5) != "00000")
                return std::nullopt;
            if (!helyek.emplace(static_cast<std::size_t>(*hely), *elso + k).second) return std::nullopt;
        }
    }
    const std::string_view trailer = pdf.substr(p + 7, sx - p - 7);
    if (trailer.find("/Encrypt") != std::string_view::npos || trailer.find("/Prev") != std::string_view::npos)
        return std::nullopt;
    if (helyek.empty()) return std::nullopt;
    d.fejlec = pdf.substr(0, helyek.begin()->first);

    // Each object runs to where the next one starts (the writer leaves no
    // gaps), the last one to the table.
    for (auto it = helyek.begin(); it != helyek.end(); ++it) {
        const auto kov = std::next(it);
        const std::size_t ig = kov == helyek.end() ? static_cast<std::size_t>(*xref) : kov->first;
        auto o = objektum(pdf, it->second, it->first, ig);
        if (!o) return std::nullopt;
        d.objektumok.emplace(it->second, std::move(*o));
    }

    // The trailer's references, read as a dictionary part ending at "startxref".
    const std::string tr_szoveg = std::string(trailer) + " endobj";
    const Fej tf = fej_olvasas(tr_szoveg);
    if (!tf.rendben) return std::nullopt;
    const auto root = hivatkozas_utan(tr_szoveg, tf, "/Root");
    if (!root || !d.objektumok.count(*root)) return std::nullopt;
    d.gyoker = *root;
    if (const auto info = hivatkozas_utan(tr_szoveg, tf, "/Info")) {
        if (!d.objektumok.count(*info)) return std::nullopt;
        d.info = *info;
    }
    const Objektum& kat = d.objektumok.at(d.gyoker);
    const std::string_view kat_fej = pdf.substr(kat.fej_tol, kat.fej.vege);
    const auto lapfa = hivatkozas_utan(kat_fej, kat.fej, "/Pages");
    if (!lapfa || !d.objektumok.count(*lapfa)) return std::nullopt;
    d.lapfa = *lapfa;

    // A flat page tree: every reference of its root is a page (a leaf).
    const Objektum& fa = d.objektumok.at(d.lapfa);
    for (const auto& h : fa.fej.hivatkozasok) {
        const auto it = d.objektumok.find(h.szam);
        if (it == d.objektumok.end()) return std::nullopt;
        const Objektum& lap = it->second;
        const std::string_view lf = pdf.substr(lap.fej_tol, lap.fej.vege);
        if (lf.find("/Kids") != std::string_view::npos || lf.find("/Type /Page") == std::string_view::npos)
            return std::nullopt;
        d.lapok.push_back(h.szam);
    }
    return d;
}

void szam_ki(std::string& out, std::size_t v, int szeles) {
    char b[32];
    std::snprintf(b, sizeof b, "%0*zu", szeles, v);
    out += b;
}

// A dictionary part with each reference renumbered by `uj`.
void atszamozva(std::string& out, std::string_view fej, const std::vector<Hivatkozas>& hiv,
                const std::map<long, long>& uj) {
    std::size_t volt = 0;
    for (const auto& h : hiv) {
        out.append(fej.substr(volt, h.tol - volt));
        out += std::to_string(uj.at(h.szam));
        out += " 0 R";
        volt = h.ig;
    }
    out.append(fej.substr(volt));
}

// The page tree's root with only `kids` under it: its own dictionary, the
// array after /Kids and the number after /Count replaced.
std::optional<std::string> uj_lapfa(std::string_view fej, const Fej& f, const std::vector<long>& kids) {
    std::optional<std::size_t> kids_tol, kids_ig, count_tol, count_ig;
    for (std::size_t k = 0; k + 1 < f.tokenek.size(); ++k) {
        const Token& t = f.tokenek[k];
        if (t.fajta != Token::Nev) continue;
        const std::string_view nev = fej.substr(t.tol, t.ig - t.tol);
        if (nev == "/Kids" && f.tokenek[k + 1].fajta == Token::Nyit) {
            kids_tol = f.tokenek[k + 1].tol;
            for (std::size_t z = k + 2; z < f.tokenek.size(); ++z)
                if (f.tokenek[z].fajta == Token::Zar) {
                    kids_ig = f.tokenek[z].ig;
                    break;
                }
        } else if (nev == "/Count" && f.tokenek[k + 1].fajta == Token::Szo) {
            count_tol = f.tokenek[k + 1].tol;
            count_ig = f.tokenek[k + 1].ig;
        }
    }
    if (!kids_tol || !kids_ig || !count_tol || *count_tol < *kids_ig) return std::nullopt;
    std::string out(fej.substr(0, *kids_tol));
    out += "[\n";
    for (const long k : kids) out += std::to_string(k) + " 0 R\n";
    out += "]";
    out.append(fej.substr(*kids_ig, *count_tol - *kids_ig));
    out += std::to_string(kids.size());
    out.append(fej.substr(*count_ig));
    return out;
}

}  // namespace

bool pdf_darabolas(std::string_view pdf, const std::vector<int>& oldalak,
                   const std::function<void(std::size_t, std::string&&)>& resz) {
    std::optional<Dokumentum> d;
    try {
        d = beolvasas(pdf);
    } catch (const std::exception&) {  // a position past the end in what is no such document
        return false;
    }
    if (!d) return false;
    std::size_t osszes = 0;
    for (const int n : oldalak) {
        if (n < 1) return false;
        osszes += static_cast<std::size_t>(n);
    }
    if (osszes != d->lapok.size()) return false;
    const std::set<long> minden_lap(d->lapok.begin(), d->lapok.end());
    const Objektum& fa = d->objektumok.at(d->lapfa);
    const std::string_view fa_fej = pdf.substr(fa.fej_tol, fa.fej.vege);
    if (!uj_lapfa(fa_fej, fa.fej, {})) return false;

    // Each part: the objects its pages, the catalog and the document
    // information reach, never through the page tree's root (each part gets
    // its own) nor to a page of another part.
    std::vector<std::vector<long>> reszek;
    std::size_t elso = 0;
    for (const int n : oldalak) {
        const std::set<long> sajat(d->lapok.begin() + static_cast<long>(elso),
                                   d->lapok.begin() + static_cast<long>(elso + static_cast<std::size_t>(n)));
        std::set<long> elert;
        std::vector<long> sor(sajat.begin(), sajat.end());
        sor.push_back(d->gyoker);
        if (d->info) sor.push_back(d->info);
        while (!sor.empty()) {
            const long o = sor.back();
            sor.pop_back();
            if (o == d->lapfa || !elert.insert(o).second) continue;
            if (minden_lap.count(o) && !sajat.count(o)) return false;
            const auto it = d->objektumok.find(o);
            if (it == d->objektumok.end()) return false;
            for (const auto& h : it->second.fej.hivatkozasok) sor.push_back(h.szam);
        }
        reszek.emplace_back(elert.begin(), elert.end());
        elso += static_cast<std::size_t>(n);
    }

    elso = 0;
    for (std::size_t r = 0; r < reszek.size(); ++r) {
        // New numbers: the catalog 1, the page tree 2, the rest in their order.
        std::map<long, long> uj{{d->gyoker, 1}, {d->lapfa, 2}};
        long kov = 3;
        for (const long o : reszek[r])
            if (o != d->gyoker) uj.emplace(o, kov++);
        std::vector<long> kids;
        for (int k = 0; k < oldalak[r]; ++k) kids.push_back(uj.at(d->lapok[elso + static_cast<std::size_t>(k)]));
        elso += static_cast<std::size_t>(oldalak[r]);

        std::vector<std::pair<long, long>> sorrend(uj.begin(), uj.end());  // (old, new)
        std::sort(sorrend.begin(), sorrend.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        std::string out(d->fejlec);
        std::vector<std::size_t> helyek;
        for (const auto& [regi, ujszam] : sorrend) {
            const Objektum& o = d->objektumok.at(regi);
            const std::string_view fej = pdf.substr(o.fej_tol, o.fej.vege);
            helyek.push_back(out.size());
            out += std::to_string(ujszam) + " 0 obj";
            if (regi == d->lapfa) {
                // Its references are the pages of the whole document: rebuilt.
                out += *uj_lapfa(fej, o.fej, kids);
            } else {
                atszamozva(out, fej, o.fej.hivatkozasok, uj);
            }
            out.append(pdf.substr(o.fej_tol + o.fej.vege, o.ig - o.fej_tol - o.fej.vege));
        }
        const std::size_t xref = out.size();
        out += "xref\n0 " + std::to_string(helyek.size() + 1) + "\n0000000000 65535 f \n";
        for (const std::size_t h : helyek) {
            szam_ki(out, h, 10);
            out += " 00000 n \n";
        }
        out += "trailer\n<<\n/Size " + std::to_string(helyek.size() + 1) + "\n";
        if (d->info) out += "/Info " + std::to_string(uj.at(d->info)) + " 0 R\n";
        out += "/Root 1 0 R\n>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        resz(r, std::move(out));
    }
    return true;
}

}  // namespace ber::reports
