#include "payroll/working_days.hpp"

#include <algorithm>

#include "common/numbers.hpp"
#include "common/text.hpp"

namespace ber::payroll {
namespace {

constexpr const char* kModositas = "munkanap módosítás";
constexpr const char* kKepzesi = "képzési nap";
constexpr const char* kUnnepTipus = "1100011010000000000001";

// Day kinds: 1 Sunday ... 7 Saturday, 8 public holiday.
bool weekday(const Date& d) { return d.weekday() <= 5; }
bool working_kind(int k) { return k >= 2 && k <= 6; }
bool rest_kind(int k) { return k == 1 || k == 7; }

std::optional<int> change_on(const MunkanapNaptar& n, int day) {
    for (const auto& [d, k] : n.valtozasok)
        if (d == day) return k;
    return std::nullopt;
}

bool employed(const MunkanapDolgozo& d, const Date& day) {
    if (d.belepes && day < *d.belepes) return false;
    if (d.kilepes && day > *d.kilepes) return false;
    return true;
}

// Whether the day counts as a working day. A changed day counts by its new
// kind: a working kind counts, a rest kind does not, and a public holiday
// counts only when it is a paid day and `holiday_rule` applies.
int day_value(const MunkanapNaptar& n, int day, bool holiday_rule) {
    const Date d{n.ev, n.honap, day};
    const auto k = change_on(n, day);
    if (!k) return weekday(d) ? 1 : 0;
    if (working_kind(*k)) return 1;
    if (rest_kind(*k)) return 0;
    if (!holiday_rule) return weekday(d) ? 1 : 0;  // the kind-8 rule left out
    return n.fizetett_unnep ? (weekday(d) ? 1 : 0) : 0;
}

}  // namespace

MunkanapNaptar MunkanapNaptar::load(const store::DbfTable* alt, int ev, int honap, const std::string& fiz_unnep) {
    MunkanapNaptar n;
    n.ev = ev;
    n.honap = honap;
    const std::string f = trim(fiz_unnep);
    n.fizetett_unnep = !(f.empty() || f == "N");
    if (!alt) return n;
    for (auto r : alt->live()) {
        const std::string m = alt->text(r, "megnevezes");
        if (m == kModositas) {
            const auto d = alt->date(r, "datum");
            if (d && d->year == ev && d->month == honap)
                n.valtozasok.emplace_back(d->day, int_or_zero(alt->number(r, "ertek1")));
        } else if (m == kKepzesi && int_or_zero(alt->number(r, "ertek1")) == honap) {
            n.kepzesi_napok = int_or_zero(alt->number(r, "ertek2"));
        }
    }
    return n;
}

double orak_napokra(double napok, double munkaido) { return munkaido > 0 ? Rnd(napok * munkaido / 5.0) : 0.0; }

double napi_orak(double munkaido) { return orak_napokra(1, munkaido); }

std::string idoszak_kod(int tol, int ig, const std::string& kod) {
    return pad_left(std::to_string(tol), 2) + pad_left(std::to_string(ig), 2) + kod;
}

HonapKeret honap_keret(const MunkanapDolgozo& dolgozo, const MunkanapNaptar& n) {
    HonapKeret k;
    k.h = napi_orak(dolgozo.munkaido);
    const int days = days_in_month(n.ev, n.honap);
    for (int day = 1; day <= days; ++day) {
        const Date d{n.ev, n.honap, day};
        if (weekday(d)) ++k.W;
        if (employed(dolgozo, d)) {
            if (k.F == 0) k.F = day;
            k.L = day;
            if (weekday(d)) ++k.E;
        }
    }
    // Training days.
    const int T = n.kepzesi_napok;
    if (dolgozo.kepzesi > 0) {
        k.W = std::max(0, k.W - T);
        k.E = std::max(0, k.E - T);
    }
    if (dolgozo.alkalmaz == 120) {
        k.W = T;
        k.E = std::min(k.E, T);
    }
    // Working-day changes of the month, each once.
    for (const auto& [day, kind] : n.valtozasok) {
        if (day < 1 || day > days) continue;
        const Date d{n.ev, n.honap, day};
        const bool emp = employed(dolgozo, d);
        const bool wd = weekday(d);
        if (wd && rest_kind(kind)) {
            --k.W;
            if (emp) --k.E;
        } else if (!wd && working_kind(kind)) {
            ++k.W;
            if (emp) ++k.E;
        } else if (wd && kind == 8) {
            if (!emp) {
                if (!n.fizetett_unnep) --k.W;
                continue;
            }
            if (!n.fizetett_unnep) {
                --k.W;
                --k.E;
                continue;
            }
            // A paid holiday. In training it is paid only on the weekdays the
            // employee would work at the employer: with a training contract
            // on Thursday and Friday, otherwise in training on Monday to
            // Wednesday; on the other weekdays it is left as it is.
            const int wk = d.weekday();  // 1 Monday ... 5 Friday
            if (dolgozo.alkalmaz == 120 && wk != 4 && wk != 5) continue;
            if (dolgozo.alkalmaz != 120 && dolgozo.kepzesi > 0 && wk > 3) continue;
            --k.E;
            k.fizetett_unnepek.push_back({day, "Fiz. ünnep /" + std::to_string(day) + "-" + std::to_string(day) + "/",
                                          k.h, kUnnepTipus, idoszak_kod(day, day, "-1")});
        }
    }
    k.W = std::max(0, k.W);
    k.E = std::max(0, k.E);
    // Hours are rounded once, from the days: 22 days at 36 hours a week are
    // Rnd(158.4) = 158 hours, not 22 x Rnd(7.2) = 154.
    k.H = orak_napokra(k.W, dolgozo.munkaido);
    k.employed_hours = orak_napokra(k.E, dolgozo.munkaido);
    return k;
}

NapSzam munkanap_szamlalo(const MunkanapNaptar& n, int a, int b, double munkaido,
                          const std::vector<int>& egynapos_tavollet) {
    NapSzam s;
    const int days = days_in_month(n.ev, n.honap);
    for (int day = std::max(1, a); day <= std::min(b, days); ++day) {
        int v = day_value(n, day, true);
        const Date d{n.ev, n.honap, day};
        if (weekday(d) && v > 0 &&
            std::find(egynapos_tavollet.begin(), egynapos_tavollet.end(), day) != egynapos_tavollet.end())
            --v;  // already on the sheet as a one-day absence (a paid holiday)
        s.napok += v;
    }
    s.orak = orak_napokra(s.napok, munkaido);
    return s;
}

int munkanapok_jogviszonyon_kivul(const MunkanapDolgozo& d, const MunkanapNaptar& n) {
    const int days = days_in_month(n.ev, n.honap);
    int count = 0;
    auto range = [&](int a, int b) {
        for (int day = a; day <= b; ++day) count += day_value(n, day, false);
    };
    if (d.belepes && d.belepes->year == n.ev && d.belepes->month == n.honap && d.belepes->day > 1)
        range(1, d.belepes->day - 1);
    if (d.kilepes && d.kilepes->year == n.ev && d.kilepes->month == n.honap && d.kilepes->day < days)
        range(d.kilepes->day + 1, days);
    return count;
}

}  // namespace ber::payroll
