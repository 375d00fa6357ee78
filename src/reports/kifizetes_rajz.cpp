#include "reports/kifizetes_rajz.hpp"

#include <QPageLayout>

#include "common/dates.hpp"
#include "common/text.hpp"
#include "reports/karton.hpp"

namespace ber::reports {

namespace {

// The shaded band of the totals: the desktop's light 3D colour on paper.
const QColor kKifizetesSav(0xE6, 0xE6, 0xE6);

int kerek(double v) { return Vaszon::kerekit(v); }

// ---- Pay sheet ----------------------------------------------------------------

class FizJegyzekRajz {
public:
    FizJegyzekRajz(Vaszon& v, const std::vector<FizetesiJegyzekSor>& sorok, const CegAdatok& ceg, Kimenet kimenet)
        : v_(v), sorok_(sorok), ceg_(ceg), W_(v.W()), H_(v.H()) {
        alap_ = kimenet == Kimenet::Nyomtato ? 10 : 9;
        s_ = kerek(H_ / 56.78);
        also_ = kerek(H_ - 4 * s_);
    }

    void rajzol() {
        int y = 0;
        std::array<Forint, 5> osszes{};
        for (std::size_t i = 0; i < sorok_.size(); ++i) {
            const auto& s = sorok_[i];
            if (i == 0 || s.telephely != sorok_[i - 1].telephely || y > also_) y = fejlec(i > 0, s.telephely);
            v_.betu(kArial, alap_, false);
            v_.szoveg(x(1 / 21.25), y, v_.elfer(s.nev, x(1 / 2.6) - v_.szelesseg("000 000 000") - x(1 / 21.25)));
            const std::array<Forint, 5> ertek = {s.brutto, s.levonasok, s.egyeb, s.utalas, s.fizetendo};
            for (std::size_t k = 0; k < 5; ++k) {
                v_.szoveg(oszlop(k), y, forint_tagolt(ertek[k]), Igazitas::Jobb);
                osszes[k] += ertek[k];
            }
            v_.szoveg(x(1 / 1.02), y, std::string(26, '.'), Igazitas::Jobb);
            y += lepes_;
            if (i + 1 == sorok_.size() || sorok_[i + 1].telephely != s.telephely) {
                v_.felkover(true);
                v_.kitolt(x(1 / 21.25), y, x(1 / 1.02), y + kerek(lepes_ / 2.0) + v_.sormagassag() / 2, kKifizetesSav);
                v_.szoveg(x(1 / 21.25), y, "Ősszesen :");
                for (std::size_t k = 0; k < 5; ++k) v_.szoveg(oszlop(k), y, forint_tagolt(osszes[k]), Igazitas::Jobb);
                osszes = {};
                v_.felkover(false);
                y += lepes_;
            }
        }
        if (sorok_.empty()) fejlec(false, "");
    }

private:
    int x(double f) const { return kerek(W_ * f); }
    int oszlop(std::size_t k) const {
        static constexpr double kOszt[] = {2.6, 2, 1.67, 1.42, 1.23};
        return kerek(W_ / kOszt[k]);
    }

    int fejlec(bool uj_oldal, const std::string& telephely) {
        if (uj_oldal) v_.uj_oldal();
        v_.betu(kArial, 10, false);
        Cegnev(v_, kerek(H_ / 28.57), kerek(W_ / 11.13), ceg_);
        v_.betu(kArial, alap_ + 4, true);
        int y = kerek(H_ / 8.52);
        v_.szoveg(x(0.5), y, "Fizetési jegyzék", Igazitas::Kozep);
        y += kerek(1.5 * s_);
        v_.szoveg(x(0.5), y, ceg_.lista_idoszak, Igazitas::Kozep);
        v_.betu(kArial, alap_, false);
        v_.szoveg(x(0.05), y + 2 * s_, telephely.empty() ? kNincsTelephely : telephely);
        y += 3 * s_;
        v_.vonal(x(1 / 21.25), y + s_ / 2, x(1 / 1.02), y + s_ / 2);
        y += s_;
        v_.felkover(true);
        v_.szoveg(x(1 / 7.0), y, "Név", Igazitas::Kozep);
        static constexpr const char* kFejek[] = {"Bruttó bér", "Levonások", "Egyéb bér", "Utalás", "Fizetendő"};
        for (std::size_t k = 0; k < 5; ++k) v_.szoveg(oszlop(k), y, kFejek[k], Igazitas::Jobb);
        v_.szoveg(x(1 / 1.1), y - s_ / 2, "Készpénzben", Igazitas::Kozep);
        v_.szoveg(x(1 / 1.1), y + s_ / 2, "átvettem", Igazitas::Kozep);
        lepes_ = kerek(H_ / 28.4);
        y += lepes_;
        v_.vonal(x(1 / 21.25), y - s_ / 2, x(1 / 1.02), y - s_ / 2);
        v_.felkover(false);
        return y;
    }

    Vaszon& v_;
    const std::vector<FizetesiJegyzekSor>& sorok_;
    const CegAdatok& ceg_;
    double W_, H_;
    int alap_ = 9, s_ = 0, also_ = 0, lepes_ = 0;
};

// ---- Transfers ------------------------------------------------------------------

class UtalasRajz {
public:
    UtalasRajz(Vaszon& v, const std::vector<UtalasSor>& sorok, const CegAdatok& ceg)
        : v_(v), sorok_(sorok), ceg_(ceg), W_(v.W()), H_(v.H()) {
        b_ = kerek(H_ * 0.0176);
    }

    void rajzol() {
        int y = fejlec(false);
        std::string elozo = sorok_.empty() ? std::string() : sorok_.front().szamla.substr(0, 8);
        for (const auto& s : sorok_) {
            if (s.osszeg == 0) continue;
            if (y > kerek(H_ - 2 * b_)) y = fejlec(true);
            if (s.szamla.substr(0, 8) != elozo) y += b_;
            elozo = s.szamla.substr(0, 8);
            v_.betu(kArial, 10, s.osszesen);
            v_.szoveg(s.osszesen ? x(0.05) : x(0.085), y, v_.elfer(s.megnevezes, x(0.44) - x(0.085)));
            v_.szoveg(x(0.45), y, s.szamla);
            v_.szoveg(x(0.9), y, forint_tagolt(s.osszeg) + " Ft.", Igazitas::Jobb);
            y += b_;
        }
        v_.vonal(x(0.05), y + b_ / 2, x(0.95), y + b_ / 2);
    }

private:
    int x(double f) const { return kerek(W_ * f); }

    int fejlec(bool uj_oldal) {
        if (uj_oldal) v_.uj_oldal();
        v_.betu(kArial, 10, false);
        Cegnev(v_, kerek(H_ * 0.02), x(0.03), ceg_);
        v_.betu(kArial, 14, true);
        int y = kerek(H_ * 0.13);
        v_.szoveg(x(0.5), y, "Utalások listája", Igazitas::Kozep);
        v_.szoveg(x(0.5), y + kerek(1.5 * b_), ceg_.lista_idoszak, Igazitas::Kozep);
        v_.betu(kArial, 10, true);
        y += 3 * b_;
        v_.vonal(x(0.05), y + b_ / 2, x(0.95), y + b_ / 2);
        y += b_;
        v_.szoveg(x(0.2), y, "Megnevezés", Igazitas::Kozep);
        v_.szoveg(x(0.5), y, "Számlaszám", Igazitas::Kozep);
        v_.szoveg(x(0.8), y, "Összeg", Igazitas::Kozep);
        y += b_;
        v_.vonal(x(0.05), y + b_ / 2, x(0.95), y + b_ / 2);
        v_.felkover(false);
        return y + b_;
    }

    Vaszon& v_;
    const std::vector<UtalasSor>& sorok_;
    const CegAdatok& ceg_;
    double W_, H_;
    int b_ = 0;
};

// ---- Cash denominations -------------------------------------------------------

class CimletRajz {
public:
    CimletRajz(Vaszon& v, const std::vector<CimletSor>& sorok, const CegAdatok& ceg, Kimenet kimenet)
        : v_(v), sorok_(sorok), ceg_(ceg), W_(v.W()), H_(v.H()) {
        alap_ = kimenet == Kimenet::Nyomtato ? 9 : 8;
        b_ = kerek(H_ * 0.0176);
    }

    void rajzol() {
        int y = fejlec(false);
        Darabok hely{}, mind{};
        for (std::size_t i = 0; i < sorok_.size(); ++i) {
            const auto& s = sorok_[i];
            if (y > kerek(H_ - 4 * b_)) y = fejlec(true);
            if (i == 0 || s.telephely != sorok_[i - 1].telephely) {
                if (i > 0) y = reszosszeg(y, hely);
                hely = {};
                v_.betu(kArial, alap_ + 1, true);
                v_.szoveg(x(0.02), y, s.telephely);
                v_.felkover(false);
                y += b_;
            }
            v_.betu(kArial, alap_ + 1, false);
            v_.szoveg(x(0.02), y, v_.elfer(s.nev, x(0.3) - x(0.02) - v_.szelesseg("000 000 000")));
            v_.szoveg(x(0.3), y, forint_tagolt(s.osszeg), Igazitas::Jobb);
            for (std::size_t k = 0; k < kCimletek.size(); ++k) {
                if (s.darab[k] != 0) v_.szoveg(oszlop(k), y, std::to_string(s.darab[k]), Igazitas::Jobb);
                hely[k] += s.darab[k];
                mind[k] += s.darab[k];
            }
            y += b_;
        }
        if (!sorok_.empty()) y = reszosszeg(y, hely);
        vonal(y);
        v_.felkover(true);
        v_.szoveg(x(0.02), y + b_, "Összesen");
        darabok(y + b_, mind);
        vonal(y + 2 * b_);
        v_.felkover(false);
    }

private:
    int x(double f) const { return kerek(W_ * f); }
    int oszlop(std::size_t k) const { return kerek(W_ * (0.40 + 0.05 * static_cast<double>(k))); }
    void vonal(int y) { v_.vonal(x(0.03), y + b_ / 2, x(0.95), y + b_ / 2); }
    void darabok(int y, const Darabok& d) {
        for (std::size_t k = 0; k < kCimletek.size(); ++k) v_.szoveg(oszlop(k), y, std::to_string(d[k]), Igazitas::Jobb);
    }
    int reszosszeg(int y, const Darabok& d) {
        vonal(y - b_);
        v_.felkover(true);
        darabok(y, d);
        v_.felkover(false);
        return y + 2 * b_;
    }

    int fejlec(bool uj_oldal) {
        if (uj_oldal) v_.uj_oldal();
        v_.betu(kArial, 10, false);
        Cegnev(v_, kerek(H_ / 28.57), kerek(W_ / 11.13), ceg_);
        v_.betu(kArial, alap_ + 5, true);
        int y = kerek(H_ / 8.52);
        v_.szoveg(x(0.5), y, "Címletezési lista", Igazitas::Kozep);
        v_.szoveg(x(0.5), y + b_ + b_ / 2, ceg_.lista_helyseg, Igazitas::Kozep);
        v_.betu(kArial, alap_, true);
        y += 3 * b_;
        vonal(y);
        y += b_;
        v_.szoveg(x(0.02), y, "Név");
        v_.szoveg(x(0.3), y, "Összeg", Igazitas::Jobb);
        for (std::size_t k = 0; k < kCimletek.size(); ++k)
            v_.szoveg(oszlop(k), y, std::to_string(kCimletek[k]), Igazitas::Jobb);
        y += b_;
        vonal(y);
        v_.felkover(false);
        return y + b_;
    }

    Vaszon& v_;
    const std::vector<CimletSor>& sorok_;
    const CegAdatok& ceg_;
    double W_, H_;
    int alap_ = 8, b_ = 0;
};

// The printer's failure message of one printout.
bool nyomtatas(const NyomtatoGyar& nyomtato, const std::string& nyomtato_nev, const char* mi, Messenger& msg,
               QPageLayout::Orientation irany, const std::function<void(Vaszon&)>& rajz) {
    if (nyomtatasi_munka(nyomtato, irany, rajz)) return true;
    msg.warning(nyomtato_hiba(nyomtato_nev, mi));
    return false;
}

std::vector<FizetesiJegyzekSor> fizetesi_jegyzek_sorai(shell::EmployerContext& ctx, int honap) {
    auto sorok = fizetesi_jegyzek(ctx, honap);
    if (!sorok) throw Refusal(Honapnev(honap) + " hónapra még nincs bérszámfejtés");
    return std::move(*sorok);
}

CegAdatok honap_ceg(shell::EmployerContext& ctx, int honap) {
    CegAdatok ceg = ceg_adatok(ctx);
    ceg.lista_idoszak = honap_idoszak(ctx, honap);
    return ceg;
}

}  // namespace

void FizetesiJegyzek(Vaszon& v, const std::vector<FizetesiJegyzekSor>& sorok, const CegAdatok& ceg, Kimenet kimenet) {
    FizJegyzekRajz(v, sorok, ceg, kimenet).rajzol();
}
void UtalasokRajz(Vaszon& v, const std::vector<UtalasSor>& sorok, const CegAdatok& ceg) {
    UtalasRajz(v, sorok, ceg).rajzol();
}
void Cimletezo(Vaszon& v, const std::vector<CimletSor>& sorok, const CegAdatok& ceg, Kimenet kimenet) {
    CimletRajz(v, sorok, ceg, kimenet).rajzol();
}

bool fizetesi_jegyzek_pdf(shell::EmployerContext& ctx, int honap, const std::filesystem::path& fajl, Messenger& msg) {
    const auto sorok = fizetesi_jegyzek_sorai(ctx, honap);
    const auto ceg = honap_ceg(ctx, honap);
    return pdf_irasa(fajl, kFizetesiJegyzekMunkaCim, false, msg,
                     [&](Vaszon& v) { FizetesiJegyzek(v, sorok, ceg, Kimenet::PdfMutat); });
}
bool fizetesi_jegyzek_nyomtatas(shell::EmployerContext& ctx, int honap, const NyomtatoGyar& nyomtato,
                                const std::string& nyomtato_nev, Messenger& msg) {
    const auto sorok = fizetesi_jegyzek_sorai(ctx, honap);
    const auto ceg = honap_ceg(ctx, honap);
    return nyomtatas(nyomtato, nyomtato_nev, "A fizetési jegyzék", msg, QPageLayout::Portrait,
                     [&](Vaszon& v) { FizetesiJegyzek(v, sorok, ceg, Kimenet::Nyomtato); });
}

bool utalasok_pdf(shell::EmployerContext& ctx, int honap, const std::vector<UtalasSor>& sorok,
                  const std::filesystem::path& fajl, Messenger& msg) {
    const auto ceg = honap_ceg(ctx, honap);
    return pdf_irasa(fajl, kUtalasokMunkaCim, false, msg, [&](Vaszon& v) { UtalasokRajz(v, sorok, ceg); });
}
bool utalasok_nyomtatas(shell::EmployerContext& ctx, int honap, const std::vector<UtalasSor>& sorok,
                        const NyomtatoGyar& nyomtato, const std::string& nyomtato_nev, Messenger& msg) {
    const auto ceg = honap_ceg(ctx, honap);
    return nyomtatas(nyomtato, nyomtato_nev, "Az utalások listája", msg, QPageLayout::Portrait,
                     [&](Vaszon& v) { UtalasokRajz(v, sorok, ceg); });
}

bool cimletezo_pdf(shell::EmployerContext& ctx, int honap, const std::filesystem::path& fajl, Messenger& msg) {
    const auto sorok = cimletezo(ctx, honap);
    auto ceg = ceg_adatok(ctx);
    ceg.lista_helyseg = honap_idoszak(ctx, honap);  // this printout shows the period in that slot
    return pdf_irasa(fajl, kCimletezoMunkaCim, false, msg,
                     [&](Vaszon& v) { Cimletezo(v, sorok, ceg, Kimenet::PdfMutat); });
}
bool cimletezo_nyomtatas(shell::EmployerContext& ctx, int honap, const NyomtatoGyar& nyomtato,
                         const std::string& nyomtato_nev, Messenger& msg) {
    const auto sorok = cimletezo(ctx, honap);
    auto ceg = ceg_adatok(ctx);
    ceg.lista_helyseg = honap_idoszak(ctx, honap);
    return nyomtatas(nyomtato, nyomtato_nev, "A címletezési lista", msg, QPageLayout::Portrait,
                     [&](Vaszon& v) { Cimletezo(v, sorok, ceg, Kimenet::Nyomtato); });
}

}  // namespace ber::reports
