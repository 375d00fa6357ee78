/*
 * Builds the bank transfer file of a month as a pain.001 XML message and writes it under a running
 * number. bankfajl_irasa leads: it gathers the transfers from the stored payroll and the
 * occasional payments, has pain001 check them in a trial run, asks about a doubtful execution day,
 * then takes the next number, builds the final bytes, stores the number and writes the file, in
 * that order. Account numbers pass through magyar_iban, which checks their digits and brings them
 * to IBAN form. Failures the user can act on are raised as Refusal.
 */
#include "reports/bankfajl.hpp"

#include <QByteArray>
#include <QDateTime>
#include <QXmlStreamWriter>

#include "common/text.hpp"
#include "occasional/eseti_tabla.hpp"
#include "payroll/tarolt.hpp"
#include "payroll/tarolt_sor.hpp"
#include "reference/calendar.hpp"
#include "reference/general_data.hpp"
#include "shell/config_keys.hpp"
#include "store/file_io.hpp"

namespace ber::reports {

namespace {

// The digits of an account written with blanks and hyphens; nullopt when
// anything else is in it.
std::optional<std::string> szamla_szamjegyek(std::string_view szamla) {
    // The length is left to the callers; empty input gives an empty string, not nullopt.
    std::string d;
    for (char ch : szamla) {
        if (ch >= '0' && ch <= '9') d += ch;
        else if (ch != '-' && ch != ' ') return std::nullopt;
    }
    return d;
}

// A block of digits weighted 9, 7, 3, 1, ... adds up to a multiple of ten.
bool giro_blokk(std::string_view d) {
    // The weights start again with each block and repeat every four digits. For 10000001 the sum
    // is 1 x 9 + 1 x 1 = 10, so the block passes; 10000002 gives 11 and fails.
    static constexpr int kSuly[] = {9, 7, 3, 1};
    int osszeg = 0;
    for (std::size_t i = 0; i < d.size(); ++i) osszeg += (d[i] - '0') * kSuly[i % 4];
    return osszeg % 10 == 0;
}

// The remainder of a long decimal number (letters already turned into
// their two digits) divided by 97.
int mod97(std::string_view szamjegyek) {
    // Taking the remainder after each digit keeps the value below 970 (96 x 10 + 9), so a 30-digit
    // number fits in an int. The input has to be digits only.
    int m = 0;
    for (char ch : szamjegyek) m = (m * 10 + (ch - '0')) % 97;
    return m;
}

// Check digits keep a leading zero, so 5 gives "05"; v has to lie between 0 and 99.
std::string iban_ket_jegy(int v) { return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10); }

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Amounts are whole forints, so the two decimals are fixed: 250000 gives "250000.00".
std::string osszeg_szoveg(Forint v) { return std::to_string(v) + ".00"; }

// The record of the general data that holds the number of the employer's
// last bank file.
constexpr const char* kSorszamRekord = "bankfájl sorszám";

// The name of a stored block without the number a second or later
// relationship carries after it ("Molnár László(2)", "Molnár László (2)"):
// the account holder is the person.
std::string szemely_neve(const std::string& nev, int sorsz) {
    // A first relationship is left as it is, even if its name ends in a bracketed number. For a
    // later one the mark is cut only when it carries this very number and something stands before
    // it; trim_right then takes the blank of the form "László (2)".
    if (sorsz <= 1) return nev;
    const std::string jel = "(" + std::to_string(sorsz) + ")";
    if (nev.size() <= jel.size() || nev.compare(nev.size() - jel.size(), jel.size(), jel) != 0) return nev;
    return trim_right(std::string_view(nev).substr(0, nev.size() - jel.size()));
}

// What stands for a character outside the basic Latin set when it is not a
// letter with accents.
char latin_helyettes(char32_t c) {
    switch (c) {
        case U'&': return '+';
        case U'"': case U'\u201C': case U'\u201D': case U'\u201E': case U'\u201A': case U'\u2018': case U'\u2019':
        case U'\u00AB': case U'\u00BB': case U'`': case U'\u00B4': return '\'';
        case U'_': case U'\u2010': case U'\u2011': case U'\u2012': case U'\u2013': case U'\u2014': case U'\u2212':
            return '-';
        case U'[': case U'{': case U'<': return '(';
        case U']': case U'}': case U'>': return ')';
        case U';': return ',';
        case U'\\': return '/';
        default: break;
    }
    // Every blank of whatever width becomes a plain one, and anything still unknown a full stop,
    // so each character handed in leaves exactly one behind.
    if (c == U' ' || c == U'\t' || c == U'\u00A0' || (c >= U'\u2000' && c <= U'\u200A') || c == U'\u202F') return ' ';
    return '.';
}

bool alap_latin_jel(char32_t c) {
    // These characters pass through unchanged. They are all ASCII, which the cast to char in
    // alap_latin depends on.
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) return true;
    return std::u32string_view(U" /-?:().,'+").find(c) != std::u32string_view::npos;
}

}  // namespace

bool giro_ervenyes(std::string_view szamla) {
    const auto d = szamla_szamjegyek(szamla);
    // 16 digits split into blocks of 8 and 8, 24 digits into 8 and 16. Each block carries its own
    // check digit, so both have to pass.
    if (!d || (d->size() != 16 && d->size() != 24)) return false;
    return giro_blokk(std::string_view(*d).substr(0, 8)) && giro_blokk(std::string_view(*d).substr(8));
}

std::optional<std::string> magyar_iban(std::string_view szamla) {
    const std::string t = trim(szamla);
    if (t.size() >= 2 && (t[0] == 'H' || t[0] == 'h') && (t[1] == 'U' || t[1] == 'u')) {
        // Given as an IBAN: its own check, then the account inside it.
        const auto d = szamla_szamjegyek(std::string_view(t).substr(2));
        // Two check digits and the 24-digit account make 26; the short 16-digit form is not
        // accepted inside an IBAN.
        if (!d || d->size() != 26) return std::nullopt;
        // The IBAN check moves the country code and check digits behind the account and turns
        // letters into numbers, H = 17 and U = 30, hence "1730". A valid number leaves the
        // remainder 1.
        if (mod97(d->substr(2) + "1730" + d->substr(0, 2)) != 1) return std::nullopt;
        // The account's own check digits are tested as well, so a given IBAN meets the same rule
        // as a plain account number.
        if (!giro_ervenyes(d->substr(2))) return std::nullopt;
        return "HU" + *d;
    }
    if (!giro_ervenyes(t)) return std::nullopt;
    // The dereference holds because giro_ervenyes has just accepted the same text as digits.
    std::string bban = *szamla_szamjegyek(t);
    // A Hungarian IBAN holds 24 account digits, so the short form is filled up with zeros on the
    // right before the check digits are worked out.
    if (bban.size() == 16) bban += "00000000";
    // "173000" is HU followed by 00 in place of the check digits still to be found. The remainder
    // lies between 0 and 96, so the result lies between 98 and 2: a remainder of 93 gives 98 - 93
    // = 5, written "05".
    return "HU" + iban_ket_jegy(98 - mod97(bban + "173000")) + bban;
}

std::string alap_latin(std::string_view szoveg) {
    // Letters that do not fall apart into a letter and its accents.
    static const std::pair<char32_t, const char*> kBetuk[] = {
        {U'ß', "ss"}, {U'Ł', "L"}, {U'ł', "l"}, {U'Đ', "D"}, {U'đ', "d"}, {U'Ø', "O"}, {U'ø', "o"},
        {U'Æ', "AE"}, {U'æ', "ae"}, {U'Œ', "OE"}, {U'œ', "oe"}, {U'Þ', "TH"}, {U'þ', "th"}, {U'ı', "i"},
    };
    // Compatibility decomposition: "ő" is "o" and a double acute, "ﬁ" is "fi".
    const QString szetbontva = qs(szoveg).normalized(QString::NormalizationForm_KD);
    std::string out;
    // Going by whole code points keeps a character outside the 16-bit range in one piece, so it
    // gets one substitute and not two. "Győr & Társa" comes out as "Gyor + Tarsa".
    for (const char32_t c : szetbontva.toUcs4()) {
        const auto kat = QChar::category(c);
        if (kat == QChar::Mark_NonSpacing || kat == QChar::Mark_SpacingCombining || kat == QChar::Mark_Enclosing)
            continue;  // the accent of the letter before
        if (alap_latin_jel(c)) {
            out += static_cast<char>(c);
            continue;
        }
        const char* betu = nullptr;
        // One letter may become two, as "ß" becomes "ss", so the result can have more characters
        // than the text; pain001 therefore cuts to length after this step.
        for (const auto& [k, v] : kBetuk)
            if (k == c) betu = v;
        if (betu) out += betu;
        else out += latin_helyettes(c);
    }
    return out;
}

std::string uzenet_azonosito(std::string_view letrehozas, long sorszam) {
    // Only the digits of the time are kept. A time down to the second has 14 of them, so the
    // identifier is 18 characters plus the running number, which leaves room within the 35 that
    // ISO 20022 allows, also for the suffixes pain001 adds.
    std::string jegyek;
    for (char ch : letrehozas)
        if (ch >= '0' && ch <= '9') jegyek += ch;
    return "BER" + jegyek + "-" + std::to_string(sorszam);
}

std::optional<std::string> teljesitesi_nap_gond(shell::EmployerContext& ctx, const Date& nap, const Date& ma) {
    // Both reasons may apply at once and are then joined by ", és ". The current day itself is not
    // in the past, and nullopt means there is nothing to ask.
    std::vector<std::string> okok;
    if (nap < ma) okok.push_back("már elmúlt (ma " + ma.display() + " van)");
    if (auto ok = reference::nem_munkanap_oka(ctx.data->table_if_exists(reference::kAltAdatFile), nap))
        okok.push_back(*ok + ", nem munkanap");
    if (okok.empty()) return std::nullopt;
    std::string t = "Az átutalás teljesítési napja, " + nap.display() + ", ";
    for (std::size_t i = 0; i < okok.size(); ++i) t += (i ? ", és " : "") + okok[i];
    return t + ".";
}

std::vector<BankiUtalas> banki_utalasok(shell::EmployerContext& ctx, int honap) {
    std::vector<BankiUtalas> out;
    const std::string kozlemeny = "Munkabér " + std::to_string(ctx.ev()) + ". " + lower_hu(Honapnev(honap));
    // Without a stored payroll table for the month, the list holds the occasional payments alone.
    if (const auto* t = ctx.data->table_if_exists(payroll::honap_fajl(ctx.ev(), honap))) {
        for (const auto& b : payroll::blokkok(*t)) {
            const std::string nev = szemely_neve(Magyarkod(trim(t->text(b.rekordok.front(), "megnevezes"))), b.sorsz);
            for (const auto& sor : payroll::blokk_sorai(*t, b)) {
                // Each qualifying line becomes a transfer of its own, so one person may appear
                // several times. Zero amounts are left out, but negative ones stay in, so that
                // pain001 refuses them with the person's name.
                if (!sor.cimke_kezdete("Utalás") || trim(sor.bank()).empty() || sor.osszeg() == 0) continue;
                out.push_back({nev, trim(sor.bank()), sor.osszeg(), kozlemeny});
            }
        }
    }
    occasional::EsetiSzuro szuro;
    // The range runs from the first to the last day of the month.
    szuro.tol = Date{ctx.ev(), honap, 1};
    szuro.ig = Date{ctx.ev(), honap, days_in_month(ctx.ev(), honap)};
    szuro.toroltek = false;
    for (const auto& e : occasional::eseti_rekordok(ctx, szuro))
        if (!trim(e.bankszamla).empty() && e.netto != 0)
            out.push_back({Magyarkod(e.nev), trim(e.bankszamla), e.netto,
                           "Kifizetés " + std::to_string(e.sorszam) + ". sorszám"});
    return out;
}

std::string pain001(const BankFajl& f) {
    // The accounts and amounts are checked before any XML is written, and the first fault stops
    // the whole file, so a message with some transfers missing cannot arise.
    const auto terhelt = magyar_iban(f.terhelt_szamla);
    if (!terhelt)
        throw Refusal("A cég bankszámlaszáma (" + f.terhelt_szamla +
                      ") nem érvényes magyar számlaszám; a bankfájl nem készült el.");
    struct Tetel {
        // Points into f.utalasok, which f keeps alive and unchanged during the call.
        const BankiUtalas* u;
        std::string iban;
    };
    std::vector<Tetel> tetelek;
    Forint osszesen = 0;
    for (const auto& u : f.utalasok) {
        const auto iban = magyar_iban(u.szamla);
        if (!iban)
            throw Refusal(u.nev + ": a számlaszám (" + u.szamla +
                          ") ellenőrző jegye hibás, vagy nem magyar számlaszám; a bankfájl nem készült el.");
        if (u.osszeg <= 0)
            throw Refusal(u.nev + ": az átutalandó összeg nem pozitív; a bankfájl nem készült el.");
        tetelek.push_back({&u, *iban});
        osszesen += u.osszeg;
    }
    // XML 1.0 cannot carry most control characters, so such a name is refused here and not left to
    // the writer.
    if (first_control_char(f.kezdemenyezo))
        throw Refusal("A cég neve vezérlőkaraktert tartalmaz; a bankfájl nem készült el.");

    // The message is built in memory; a Refusal further down discards it and leaves nothing on
    // disk.
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    // Declared before the first element opens, so it lands on Document and covers everything
    // inside it.
    w.writeDefaultNamespace("urn:iso:std:iso:20022:tech:xsd:pain.001.001.03");
    w.writeStartElement("Document");
    w.writeStartElement("CstmrCdtTrfInitn");
    auto elem = [&](const char* nev, std::string_view szoveg) { w.writeTextElement(nev, qs(szoveg)); };
    // Names and texts: in the basic Latin set when asked for, else as they are.
    auto szoveg = [&](std::string_view s) { return f.latin ? alap_latin(s) : std::string(s); };
    // The message holds a single payment block, so this count and the total appear alike in the
    // group header and in the block.
    const std::string darab = std::to_string(tetelek.size());

    // The schema prescribes the order of the elements, so the calls from here on cannot be
    // rearranged freely. Each writeEndElement closes the innermost open element.
    w.writeStartElement("GrpHdr");
    elem("MsgId", f.uzenet_azonosito);
    elem("CreDtTm", f.letrehozas);
    elem("NbOfTxs", darab);
    elem("CtrlSum", osszeg_szoveg(osszesen));
    w.writeStartElement("InitgPty");
    elem("Nm", szoveg(f.kezdemenyezo));
    w.writeEndElement();
    w.writeEndElement();  // GrpHdr

    w.writeStartElement("PmtInf");
    elem("PmtInfId", f.uzenet_azonosito + "-1");
    elem("PmtMtd", "TRF");
    elem("NbOfTxs", darab);
    elem("CtrlSum", osszeg_szoveg(osszesen));
    elem("ReqdExctnDt", f.teljesites.iso());
    w.writeStartElement("Dbtr");
    elem("Nm", szoveg(f.kezdemenyezo));
    w.writeEndElement();
    w.writeStartElement("DbtrAcct");
    w.writeStartElement("Id");
    elem("IBAN", *terhelt);
    w.writeEndElement();
    elem("Ccy", "HUF");
    w.writeEndElement();
    // The message format requires a debtor bank element; the fixed text says that no bank code is
    // given, and the IBAN identifies the bank.
    w.writeStartElement("DbtrAgt");
    w.writeStartElement("FinInstnId");
    w.writeStartElement("Othr");
    elem("Id", "NOTPROVIDED");
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();

    for (std::size_t i = 0; i < tetelek.size(); ++i) {
        const auto& t = tetelek[i];
        // Tested on the original texts, before alap_latin could turn a control character into a
        // blank or a full stop.
        for (const std::string* s : {&t.u->nev, &t.u->kozlemeny})
            if (first_control_char(*s))
                throw Refusal(t.u->nev + ": a név vagy a közlemény vezérlőkaraktert tartalmaz; a bankfájl nem készült el.");
        w.writeStartElement("CdtTrfTxInf");
        w.writeStartElement("PmtId");
        elem("EndToEndId", f.uzenet_azonosito + "-1-" + std::to_string(i + 1));  // item i of payment 1
        w.writeEndElement();
        w.writeStartElement("Amt");
        w.writeStartElement("InstdAmt");
        w.writeAttribute("Ccy", "HUF");
        w.writeCharacters(qs(osszeg_szoveg(t.u->osszeg)));
        w.writeEndElement();
        w.writeEndElement();
        w.writeStartElement("Cdtr");
        // Cut after the conversion, because alap_latin can lengthen a text; cutting first could
        // let a name exceed 70.
        elem("Nm", char_left(szoveg(t.u->nev), 70));
        w.writeEndElement();
        w.writeStartElement("CdtrAcct");
        w.writeStartElement("Id");
        elem("IBAN", t.iban);
        w.writeEndElement();
        w.writeEndElement();
        w.writeStartElement("RmtInf");
        elem("Ustrd", char_left(szoveg(t.u->kozlemeny), 140));
        w.writeEndElement();
        w.writeEndElement();  // CdtTrfTxInf
    }
    w.writeEndElement();  // PmtInf
    w.writeEndElement();  // CstmrCdtTrfInitn
    w.writeEndElement();  // Document
    w.writeEndDocument();
    return std::string(out.constData(), static_cast<std::size_t>(out.size()));
}

std::optional<BankFajlEredmeny> bankfajl_irasa(shell::EmployerContext& ctx, int honap, const BankFajlKeres& keres,
                                               const std::filesystem::path& fajl, const Date& ma, Messenger& msg) {
    // Refused at the very start, since the running number has to be stored before a file may
    // exist.
    if (ctx.data->read_only())
        throw Refusal("Az adatok csak olvasásra vannak megnyitva: a bankfájl sorszáma nem menthető, "
                      "ezért a bankfájl nem készült el.");
    BankFajl f;
    f.kezdemenyezo = ctx.ceg_nev;
    f.terhelt_szamla = trim(ctx.ini().ini_beolvas(shell::cfg::kCegAdatok, "bankszámla"));
    if (f.terhelt_szamla.empty())
        throw Refusal("A bankfájlhoz meg kell adni a cég bankszámlaszámát (Karbantartás › INI szerkesztés, "
                      "[CEG ADATOK] bankszámla=).");
    f.utalasok = banki_utalasok(ctx, honap);
    if (f.utalasok.empty())
        throw Refusal(std::to_string(ctx.ev()) + ". " + lower_hu(Honapnev(honap)) +
                      ": nincs a hónapban átutalandó bér vagy kifizetés; a bankfájl nem készült el.");
    f.teljesites = keres.teljesites;
    f.latin = keres.latin;
    // The result is dropped; identifier and creation time are still empty at this point, and no
    // check in pain001 looks at them.
    pain001(f);  // a wrong account is refused before the user is asked anything
    // A no ends the run before a number is taken, so nothing is stored or written.
    if (const auto gond = teljesitesi_nap_gond(ctx, keres.teljesites, ma))
        if (!msg.ask("Figyelmeztetés", *gond + " Mégis erre a napra készüljön el a bankfájl?")) return std::nullopt;
    // A time given in the request is used as it stands; otherwise the computer's local time, to
    // the second.
    f.letrehozas = keres.letrehozas.empty()
                       ? QDateTime::currentDateTime().toString("yyyy-MM-ddTHH:mm:ss").toStdString()
                       : keres.letrehozas;

    // The file's number: one more than the last one the employer made.
    store::DbfTable& alt = ctx.data->table(reference::kAltAdatFile);
    const auto rekord = alt.locate({{"megnevezes", std::string(kSorszamRekord)}});
    // A stored 41 gives 42; without the record the first file gets 1.
    const long sorszam = (rekord ? static_cast<long>(alt.number(*rekord, "ertek1")) : 0) + 1;
    f.uzenet_azonosito = uzenet_azonosito(f.letrehozas, sorszam);
    // Built again, now with the identifier and the time. This precedes the update below, so a
    // refusal here would not use up a number.
    const std::string bajtok = pain001(f);

    // The number is kept before the file is written: a file never goes out
    // under a number that could be given again.
    ctx.data->update([&] {
        // On the first file the record is created with its name, by which the next run finds it.
        const std::size_t r = rekord ? *rekord : alt.append();
        if (!rekord) alt.set_text(r, "megnevezes", kSorszamRekord);
        alt.set_number(r, "ertek1", static_cast<double>(sorszam));
    });
    // If the write fails, the number stays used and the next attempt takes the one after it, which
    // leaves a gap in the numbering.
    try {
        store::atomic_write_file(fajl, bajtok);
    } catch (const store::IoError& e) {
        throw Refusal(e.what());
    }
    // Count and total are taken from the same list the message was built from, so they agree with
    // NbOfTxs and CtrlSum in the file.
    BankFajlEredmeny r;
    r.darab = static_cast<int>(f.utalasok.size());
    for (const auto& u : f.utalasok) r.osszeg += u.osszeg;
    r.uzenet_azonosito = f.uzenet_azonosito;
    return r;
}

}  // namespace ber::reports
