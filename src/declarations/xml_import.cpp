/*
 * Turns a declaration document into the bytes of its XML import file, and such bytes back into a
 * document. Writing walks the document in file order through XmlLines, which gathers the output in
 * memory, so a refused text leaves no partial result. Reading checks the raw bytes first, then
 * pulls elements one at a time through XmlIn, a forward-only cursor. Both directions fix the
 * element order in code, so a layout change has to be made in the writing and the reading
 * functions together.
 */
#include "declarations/xml_import.hpp"

#include <QByteArray>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "common/messages.hpp"
#include "common/text.hpp"

namespace ber::declarations {

namespace {

constexpr std::string_view kXmlDeclaration = R"(<?xml version="1.0" encoding="utf-8"?>)";

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string utf8(QStringView s) { return s.toString().toStdString(); }

// A text the file cannot carry as it is: not UTF-8, or a control character,
// which either has no place in XML or would break a field's line.
void refuse_unwritable(std::string_view text, const std::string& what) {
    // Decoding comes first, so that the search for control characters runs on valid UTF-8. The
    // result is kept outside the try block because the two failures get different messages.
    std::optional<char32_t> c;
    try {
        utf8_decode(text);
        c = first_control_char(text);
    } catch (const EncodingError& e) {
        throw Refusal("A(z) " + what + " szövege nem írható az XML fájlba: " + e.what());
    }
    if (c)
        throw Refusal("A(z) " + what + " szövege vezérlőkaraktert (sortörést, tabulátort vagy hasonlót) tartalmaz, " +
                      "ezért nem írható az XML fájlba: „" + std::string(text) + "”.");
}

// Writes one element per line through QXmlStreamWriter, which escapes every
// text; the line breaks and the indentation are written as whitespace
// between the elements.
class XmlLines {
public:
    // The writer holds a pointer to body_, so body_ has to stay declared before w_: members are
    // constructed in declaration order.
    XmlLines() : w_(&body_) {}

    void open(const char* name) {
        if (depth_ == 0) {
            // Declared ahead of the root's start tag, the namespace becomes its xmlns attribute,
            // and the elements below it need no prefix. The root gets no line break here because
            // finish() puts one after the XML declaration.
            w_.writeDefaultNamespace(qs(kNyomtatvanyNamespace));
        } else {
            line();
        }
        w_.writeStartElement(qs(kNyomtatvanyNamespace), QString::fromLatin1(name));
        ++depth_;
    }
    void close() {
        // The depth drops before the line break is written, which puts the end tag under its start
        // tag. open() mirrors this by raising the depth after its own line.
        --depth_;
        line();
        w_.writeEndElement();
    }
    void text(const char* name, const XmlText& t, const std::string& what) {
        line();
        w_.writeStartElement(qs(kNyomtatvanyNamespace), QString::fromLatin1(name));
        characters(t, what);
        w_.writeEndElement();
    }
    void mezo(const Mezo& m) {
        refuse_unwritable(m.eazon, "mező azonosítója („" + m.eazon + "”)");
        line();
        w_.writeStartElement(qs(kNyomtatvanyNamespace), QStringLiteral("mezo"));
        w_.writeAttribute(QStringLiteral("eazon"), qs(m.eazon));
        characters(m.ertek, m.eazon + " mező");
        w_.writeEndElement();
    }

    // Call this after the root has been closed. The closing tag has no line break of its own
    // behind it, so the final CR LF is added here; parse_xml_import insists on it.
    std::string finish() {
        if (w_.hasError()) throw Refusal("Az XML fájl nem állítható elő: egy szövegében érvénytelen karakter áll.");
        std::string out(kXmlDeclaration);
        out += "\r\n";
        out.append(body_.constData(), static_cast<std::size_t>(body_.size()));
        out += "\r\n";
        return out;
    }

private:
    void line() { w_.writeCharacters(QStringLiteral("\r\n") + QString(2 * depth_, QLatin1Char(' '))); }

    void characters(const XmlText& t, const std::string& what) {
        refuse_unwritable(t.text, what);
        if (!t.cegnev) {
            // Even an empty text closes the start tag: "<nev></nev>", never
            // "<nev/>".
            w_.writeCharacters(qs(t.text));
            return;
        }
        // Ordinary characters collect in `run` and are flushed before each reference: "Kis & Fia"
        // is written as "Kis ", "&#38;", " Fia". Going byte by byte cannot split a UTF-8
        // character, since the flush points are ASCII. The characters < and > stay in the run and
        // get the writer's normal escapes.
        std::string run;
        for (char c : t.text) {
            const char* ref = c == '&' ? "#38" : c == '"' ? "#34" : c == '\'' ? "#39" : nullptr;
            if (!ref) {
                run += c;
                continue;
            }
            w_.writeCharacters(qs(run));
            run.clear();
            w_.writeEntityReference(QString::fromLatin1(ref));
        }
        w_.writeCharacters(qs(run));
    }

    QByteArray body_;
    QXmlStreamWriter w_;
    int depth_ = 0;
};

// The order of the calls is the order read_informacio demands. The last argument of each text is
// the label a refusal shows to the user, not something written to the file.
void write_informacio(XmlLines& x, const NyomtatvanyInformacio& i) {
    x.open("nyomtatvanyinformacio");
    x.text("nyomtatvanyazonosito", i.nyomtatvanyazonosito, "nyomtatvanyazonosito");
    x.text("nyomtatvanyverzio", i.nyomtatvanyverzio, "nyomtatvanyverzio");
    x.open("adozo");
    x.text("nev", i.adozo.nev, "adózó neve");
    x.text("adoszam", i.adozo.adoszam, "adózó adószáma");
    for (const auto& a : i.adozo.adoazonosito) x.text("adoazonosito", a, "adózó adóazonosító jele");
    x.close();
    if (i.munkavallalo) {
        x.open("munkavallalo");
        x.text("nev", i.munkavallalo->nev, "munkavállaló neve");
        x.text("adoazonosito", i.munkavallalo->adoazonosito, "munkavállaló adóazonosító jele");
        x.close();
    }
    x.open("idoszak");
    x.text("tol", i.tol, "időszak kezdete");
    x.text("ig", i.ig, "időszak vége");
    x.close();
    x.text("megjegyzes", i.megjegyzes, "megjegyzés");
    x.close();
}

}  // namespace

// The flag only selects the escaping in XmlLines::characters. Reading does not restore it, so a
// document that is parsed and written again carries "&amp;" where this text had "&#38;", although
// the two documents compare equal.
XmlText cegnev_szoveg(std::string_view ceg_nev) {
    XmlText t{std::string(ceg_nev)};
    t.cegnev = true;
    return t;
}

Abev abev_fejlec(const XmlUrlap& urlap) {
    return Abev{0, std::string(urlap.hash), std::string(urlap.programverzio)};
}

Nyomtatvany nyomtatvany(const XmlUrlap& urlap) {
    Nyomtatvany ny;
    ny.informacio.nyomtatvanyazonosito = urlap.nyomtatvanyazonosito;
    ny.informacio.nyomtatvanyverzio = urlap.nyomtatvanyverzio;
    return ny;
}

std::string xml_bytes(const XmlImport& doc) {
    XmlLines x;
    x.open("nyomtatvanyok");
    x.open("abev");
    x.text("hibakszama", std::to_string(doc.abev.hibakszama), "hibakszama");
    x.text("hash", doc.abev.hash, "hash");
    x.text("programverzio", doc.abev.programverzio, "programverzio");
    x.close();
    for (const auto& ny : doc.nyomtatvanyok) {
        try {
            x.open("nyomtatvany");
            write_informacio(x, ny.informacio);
            x.open("mezok");
            for (const auto& m : ny.mezok) x.mezo(m);
            x.close();
            x.close();
        } catch (const Refusal& e) {
            // Which sheet: the employee's, or the form's own.
            const auto& i = ny.informacio;
            // Puts the sheet's identifier, and the employee's name if there is one, in front of
            // the message, and passes the field on. The half-written XmlLines is dropped as the
            // exception leaves the function.
            throw Refusal(i.nyomtatvanyazonosito + " lap" +
                              (i.munkavallalo ? " (" + i.munkavallalo->nev + ")" : std::string()) + ": " + e.what(),
                          e.field());
        }
    }
    x.close();
    return x.finish();
}

// ---------------------------------------------------------------------------
// Reading back

namespace {

[[noreturn]] void bad_xml(const std::string& why) { throw ImportFormatError("Hibás XML importfájl: " + why); }

// The byte-level promises of the writer, checked before the XML itself.
void check_bytes(std::string_view b) {
    // These properties have to be tested on the raw bytes, because an XML parser accepts a
    // byte-order mark and normalises line ends. The mark is tested before the declaration line,
    // which would otherwise fail first with a less exact message.
    if (b.substr(0, 3) == "\xEF\xBB\xBF") bad_xml("bájtsorrend-jelzővel (BOM) kezdődik.");
    const auto first = b.find("\r\n");
    if (first == std::string_view::npos || b.substr(0, first) != kXmlDeclaration)
        bad_xml("az első sor nem ez: " + std::string(kXmlDeclaration));
    int line = 1;
    for (std::size_t i = 0; i < b.size(); ++i) {
        // A CR as the very last byte is caught by the size test before the next byte is looked at.
        // The line counter moves on at each LF, so a message names the line that the bad ending
        // closes.
        if (b[i] == '\r' && (i + 1 == b.size() || b[i + 1] != '\n'))
            bad_xml(std::to_string(line) + ". sor: CR soremelés nélkül.");
        if (b[i] == '\n') {
            if (i == 0 || b[i - 1] != '\r') bad_xml(std::to_string(line) + ". sor: a sorvég nem CR LF.");
            ++line;
        }
    }
    if (b.size() < 2 || b.substr(b.size() - 2) != "\r\n") bad_xml("az utolsó sor után nincs CR LF.");
}

// A cursor over the elements. After child() returns a name, the caller must consume that element,
// either with text() or by calling child() until it gives nullopt; otherwise the next child()
// descends into it instead of moving to its sibling.
class XmlIn {
public:
    explicit XmlIn(const QByteArray& bytes) : r_(bytes) {}

    // The next child element of the current one, or nullopt at its end.
    std::optional<std::string> child() {
        // A false result means either the parent's end tag or a parse error, hence the error check
        // before reporting the end. At nullopt the parent's end tag has been consumed and the
        // cursor stands one level higher.
        if (!r_.readNextStartElement()) {
            fail_if_error();
            return std::nullopt;
        }
        if (r_.namespaceUri() != qs(kNyomtatvanyNamespace))
            fail("a(z) " + utf8(r_.name()) + " elem nem a nyomtatvány-névtérben áll (" + utf8(r_.namespaceUri()) +
                 ").");
        return utf8(r_.name());
    }

    void expect(const std::optional<std::string>& got, const char* name) {
        if (!got) fail("hiányzik a(z) " + std::string(name) + " elem.");
        if (*got != name) fail("váratlan elem: " + *got + " (" + name + " helyett).");
    }
    // The next child must be `name`; its text.
    std::string text_child(const char* name) {
        expect(child(), name);
        return text();
    }
    std::string text() {
        // An element nested in the text is a reader error here, which the next line turns into an
        // ImportFormatError. Afterwards the cursor is at the end tag, ready for the next sibling.
        const QString t = r_.readElementText();
        fail_if_error();
        std::string s = t.toStdString();
        // The writer puts no control character into a text (a line break
        // would break the one-line-per-field layout).
        if (first_control_char(s)) fail("vezérlőkaraktert tartalmazó szöveg: „" + s + "”.");
        return s;
    }
    // Valid only while the cursor is on the start tag, so it has to be called before text(). A
    // missing attribute gives an empty string.
    std::string attribute(const char* name) { return r_.attributes().value(QString::fromLatin1(name)).toString().toStdString(); }
    // More than a check: the child() call also consumes the end tag, so leaving it out would put
    // the following reads one level too deep.
    void end(const char* of) {
        if (auto extra = child()) fail("váratlan elem a(z) " + std::string(of) + " elemben: " + *extra + ".");
    }
    void finish() {
        // The white space after the root, such as the final CR LF, is let through. The loop also
        // stops on a parse error, which is why the error check follows it.
        while (!r_.atEnd()) {
            r_.readNext();
            if (r_.isStartElement() || (r_.isCharacters() && !r_.isWhitespace()))
                fail("a gyökérelem után is van tartalom.");
        }
        fail_if_error();
    }

    [[noreturn]] void fail(const std::string& why) {
        bad_xml(std::to_string(r_.lineNumber()) + ". sor: " + why);
    }

private:
    void fail_if_error() {
        if (r_.hasError()) fail(utf8(r_.errorString()));
    }
    QXmlStreamReader r_;
};

NyomtatvanyInformacio read_informacio(XmlIn& in) {
    NyomtatvanyInformacio i;
    i.nyomtatvanyazonosito = in.text_child("nyomtatvanyazonosito");
    i.nyomtatvanyverzio = in.text_child("nyomtatvanyverzio");
    in.expect(in.child(), "adozo");
    i.adozo.nev = in.text_child("nev");
    i.adozo.adoszam = in.text_child("adoszam");
    // This loop runs until the end tag of adozo is consumed, so no end("adozo") follows.
    while (auto c = in.child()) {
        in.expect(c, "adoazonosito");
        i.adozo.adoazonosito.push_back(in.text());
    }
    // One element of look-ahead: `next` is either the optional munkavallalo or already idoszak. In
    // the first case it is read on, so that the expect below tests the right element either way.
    auto next = in.child();
    if (next && *next == "munkavallalo") {
        Munkavallalo m;
        m.nev = in.text_child("nev");
        m.adoazonosito = in.text_child("adoazonosito");
        in.end("munkavallalo");
        i.munkavallalo = m;
        next = in.child();
    }
    in.expect(next, "idoszak");
    i.tol = in.text_child("tol");
    i.ig = in.text_child("ig");
    in.end("idoszak");
    i.megjegyzes = in.text_child("megjegyzes");
    in.end("nyomtatvanyinformacio");
    return i;
}

}  // namespace

XmlImport parse_xml_import(std::string_view bytes) {
    check_bytes(bytes);
    XmlIn in(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    XmlImport doc;
    in.expect(in.child(), "nyomtatvanyok");
    in.expect(in.child(), "abev");
    const std::string hibak = in.text_child("hibakszama");
    // At most nine digits keeps the value within 999999999, which fits a 32-bit int, so stoi
    // cannot overflow. Signs and blanks are refused, while leading zeros pass: "007" reads as 7.
    if (hibak.empty() || hibak.size() > 9 || hibak.find_first_not_of("0123456789") != std::string::npos)
        in.fail("a hibakszama nem nemnegatív egész szám: „" + hibak + "”.");
    doc.abev.hibakszama = std::stoi(hibak);
    doc.abev.hash = in.text_child("hash");
    doc.abev.programverzio = in.text_child("programverzio");
    in.end("abev");
    while (auto c = in.child()) {
        in.expect(c, "nyomtatvany");
        Nyomtatvany ny;
        in.expect(in.child(), "nyomtatvanyinformacio");
        ny.informacio = read_informacio(in);
        in.expect(in.child(), "mezok");
        // The end of this loop consumes the end tag of mezok, so the end() after it belongs to
        // nyomtatvany. The outer loop closes the root in the same way before finish().
        while (auto m = in.child()) {
            in.expect(m, "mezo");
            std::string eazon = in.attribute("eazon");
            if (eazon.empty()) in.fail("mezo elem eazon nélkül.");
            ny.mezo(std::move(eazon), in.text());
        }
        in.end("nyomtatvany");
        doc.nyomtatvanyok.push_back(std::move(ny));
    }
    in.finish();
    return doc;
}

}  // namespace ber::declarations
