#pragma once
// Reading our PDFs back with poppler's command-line tools, an independent
// reader: pdftotext for the text and its layout, pdfinfo for the page size,
// pdffonts for the embedded fonts, pdfimages for pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace ber::test {

inline bool van_poppler() { return std::system("pdftotext -v >/dev/null 2>&1") == 0; }

#define BER_POPPLER_KELL() \
    if (!::ber::test::van_poppler()) GTEST_SKIP() << "poppler-utils (pdftotext) is not installed"

inline std::string parancs_kimenet(const std::string& cmd) {
    std::string out;
    FILE* f = popen(cmd.c_str(), "r");
    if (!f) return out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    pclose(f);
    return out;
}

inline std::string idezve(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// The text of pages `first`..`last` (0: to the end) with the layout kept.
inline std::string pdf_szoveg(const std::filesystem::path& pdf, int first = 1, int last = 0) {
    std::string cmd = "pdftotext -layout -f " + std::to_string(first);
    if (last > 0) cmd += " -l " + std::to_string(last);
    return parancs_kimenet(cmd + " " + idezve(pdf) + " - 2>/dev/null");
}

inline std::vector<std::string> sorok(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// The words of a line, split at runs of two or more blanks (the columns).
inline std::vector<std::string> oszlopok(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\f')) ++i;
        if (i >= line.size()) break;
        std::size_t j = i;
        while (j < line.size() && !(line[j] == ' ' && (j + 1 >= line.size() || line[j + 1] == ' '))) ++j;
        out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// The first line whose first column is `caption`; empty when none.
inline std::string sor(const std::string& text, const std::string& caption) {
    for (const auto& l : sorok(text)) {
        const auto o = oszlopok(l);
        if (!o.empty() && o[0] == caption) return l;
    }
    return {};
}

// The column where a line's text ends (its right-aligned amount).
inline std::size_t vege(const std::string& line) { return line.find_last_not_of(' ') + 1; }

// The right edge, in points, of the line that begins with `caption` on page
// `page` (words read with their boxes); -1 when there is no such line.
inline double jobb_szel(const std::filesystem::path& pdf, const std::string& caption, int page = 1) {
    const std::string html = parancs_kimenet("pdftotext -bbox -f " + std::to_string(page) + " -l " +
                                             std::to_string(page) + " " + idezve(pdf) + " - 2>/dev/null");
    struct Szo {
        double y, x1;
        std::string t;
    };
    std::vector<Szo> szavak;
    const std::string kezd = "<word xMin=\"";
    for (std::size_t p = html.find(kezd); p != std::string::npos; p = html.find(kezd, p + 1)) {
        double x0, y0, x1, y1;
        if (std::sscanf(html.c_str() + p, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &x0, &y0,
                        &x1, &y1) != 4)
            continue;
        const auto a = html.find('>', p) + 1, b = html.find("</word>", a);
        szavak.push_back({y0, x1, html.substr(a, b - a)});
    }
    // Words come in drawing order: gather them into lines by height, then
    // read each line from left to right.
    std::vector<std::vector<Szo>> sorok_;
    for (const auto& w : szavak) {
        auto it = std::find_if(sorok_.begin(), sorok_.end(),
                               [&](const std::vector<Szo>& l) { return std::abs(l.front().y - w.y) < 1; });
        if (it == sorok_.end()) sorok_.push_back({w});
        else it->push_back(w);
    }
    for (auto& l : sorok_) {
        std::sort(l.begin(), l.end(), [](const Szo& a, const Szo& b) { return a.x1 < b.x1; });
        std::string szoveg;
        for (const auto& w : l) szoveg += (szoveg.empty() ? "" : " ") + w.t;
        if (szoveg.compare(0, caption.size(), caption) == 0) return l.back().x1;
    }
    return -1;
}

inline int elofordul(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
    return n;
}

inline std::string pdfinfo(const std::filesystem::path& pdf) { return parancs_kimenet("pdfinfo " + idezve(pdf) + " 2>&1"); }
inline std::string pdffonts(const std::filesystem::path& pdf) { return parancs_kimenet("pdffonts " + idezve(pdf) + " 2>&1"); }

}  // namespace ber::test
