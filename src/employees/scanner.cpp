/*
 * Lists scanners, reads one page through SANE into a QImage, and turns images or existing files
 * into the bytes of a stored document. A scan opens a session and then a device, sets colour and
 * resolution, starts, and reads blocks until the end of the page; the collected bytes are then
 * converted to an 8-bit grey or RGB image. Session and device are closed by their destructors, so
 * a refusal thrown at any step still releases them in the right order. Scanned images and files
 * share the encoder, but a PDF or JPEG file keeps its own bytes.
 */
#include "employees/scanner.hpp"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <thread>

#include "common/messages.hpp"
#include "common/text.hpp"
#include "store/file_io.hpp"

namespace ber::employees {

namespace {

constexpr const char* kNincsTelepitve = "Scanner program nincs telepítve";
constexpr const char* kNemUzemkesz = "A scanner nem üzemkész";
// A page larger than this (an A4 page at 1200 dpi in colour is some 400 MB)
// is not what a document needs.
constexpr std::size_t kLegnagyobbOldal = 512u * 1024 * 1024;
// Applies to files taken over from disk and is tested once the whole file has been read.
constexpr std::size_t kLegnagyobbFajl = 64u * 1024 * 1024;

// SANE started for the length of one call.
class SaneSession {
public:
    // When sane_init fails the constructor throws, so the destructor does not run and sane_exit is
    // not called for a session that never began.
    SaneSession() {
        SANE_Int verzio = 0;
        if (sane_init(&verzio, nullptr) != SANE_STATUS_GOOD) throw Refusal(kNincsTelepitve);
    }
    ~SaneSession() { sane_exit(); }
    // A copy would call sane_exit a second time.
    SaneSession(const SaneSession&) = delete;
    SaneSession& operator=(const SaneSession&) = delete;
};

// An open device, which must be closed before its SaneSession ends. Declaring it after the session
// ensures this, since locals are destroyed in reverse order.
class SaneDevice {
public:
    explicit SaneDevice(const std::string& name) {
        if (sane_open(name.c_str(), &h_) != SANE_STATUS_GOOD) throw Refusal(kNemUzemkesz);
    }
    ~SaneDevice() {
        if (!befejezve_) {
            // A page left half read: some backends read in a thread of their
            // own and end it by cancelling it at whatever it is doing, which
            // can leave the C library's allocator locked. A moment lets the
            // reader get to its next write and wait there.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // Called after a complete page as well: SANE expects sane_cancel to end every started scan
        // before the handle is closed.
        sane_cancel(h_);
        sane_close(h_);
    }
    void befejezve() { befejezve_ = true; }
    SaneDevice(const SaneDevice&) = delete;
    SaneDevice& operator=(const SaneDevice&) = delete;
    SANE_Handle handle() const { return h_; }

private:
    SANE_Handle h_ = nullptr;
    bool befejezve_ = false;  // the page was read to its end
};

// The option of that name when the device lets it be set.
std::optional<std::pair<SANE_Int, const SANE_Option_Descriptor*>> option(SANE_Handle h, const char* name) {
    // Option 0 holds the number of options by SANE convention, itself included, so the search
    // starts at 1.
    SANE_Int count = 0;
    if (sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD) return std::nullopt;
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
        // Some descriptors, such as group headings, may have no name, hence the null test before
        // strcmp. Inactive and read-only options count as absent.
        if (d && d->name && std::strcmp(d->name, name) == 0 && SANE_OPTION_IS_ACTIVE(d->cap) &&
            SANE_OPTION_IS_SETTABLE(d->cap))
            return std::pair{i, d};
    }
    return std::nullopt;
}

// The resolution the device allows nearest to `dpi`.
void set_resolution(SANE_Handle h, int dpi) {
    const auto o = option(h, SANE_NAME_SCAN_RESOLUTION);
    if (!o) return;
    const auto* d = o->second;
    const bool fixed = d->type == SANE_TYPE_FIXED;
    if (d->type != SANE_TYPE_INT && !fixed) return;
    // SANE fixed-point words carry 16 fractional bits, so 300 dpi is stored as 19660800. The
    // comparisons below work on the plain value in either case.
    auto ertek = [fixed](SANE_Word w) { return fixed ? SANE_UNFIX(w) : static_cast<double>(w); };
    double cel = dpi;
    if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range) {
        // A request for 1200 on a device with the range 75 to 600 becomes 600.
        cel = std::clamp(cel, ertek(d->constraint.range->min), ertek(d->constraint.range->max));
    } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list) {
        // The first word of the list is its length and the values follow it. With 75, 150 and 300
        // on offer, a request for 200 picks 150; at an equal distance the earlier value stays.
        const SANE_Word* l = d->constraint.word_list;
        double best = ertek(l[1]);
        for (SANE_Int i = 1; i <= l[0]; ++i)
            if (std::fabs(ertek(l[i]) - dpi) < std::fabs(best - dpi)) best = ertek(l[i]);
        cel = best;
    }
    SANE_Word w = fixed ? SANE_FIX(cel) : static_cast<SANE_Word>(std::lround(cel));
    // The result is not tested here; scan_page reads the resolution back and works with what the
    // device reports.
    sane_control_option(h, o->first, SANE_ACTION_SET_VALUE, &w, nullptr);
}

// Colour when the device offers it.
void set_colour(SANE_Handle h) {
    const auto o = option(h, SANE_NAME_SCAN_MODE);
    if (!o || o->second->type != SANE_TYPE_STRING || o->second->constraint_type != SANE_CONSTRAINT_STRING_LIST)
        return;
    for (const SANE_String_Const* s = o->second->constraint.string_list; s && *s; ++s)
        if (std::strcmp(*s, SANE_VALUE_SCAN_MODE_COLOR) == 0) {
            // SANE takes a string option in a buffer of the size its descriptor gives. Copying one
            // character less keeps the closing zero.
            std::vector<char> v(static_cast<std::size_t>(o->second->size), '\0');
            std::strncpy(v.data(), *s, v.size() - 1);
            sane_control_option(h, o->first, SANE_ACTION_SET_VALUE, v.data(), nullptr);
            return;
        }
}

// The fallback is returned when the option is absent, cannot be read or reports nothing above
// zero, so the image density never becomes zero through the device's answer.
int current_resolution(SANE_Handle h, int fallback) {
    const auto o = option(h, SANE_NAME_SCAN_RESOLUTION);
    if (!o) return fallback;
    SANE_Word w = 0;
    if (sane_control_option(h, o->first, SANE_ACTION_GET_VALUE, &w, nullptr) != SANE_STATUS_GOOD) return fallback;
    const double v = o->second->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : static_cast<double>(w);
    return v > 0 ? static_cast<int>(std::lround(v)) : fallback;
}

[[noreturn]] void megszakadt(SANE_Status s) {
    if (s == SANE_STATUS_CANCELLED) throw Refusal("A beolvasás megszakítva, a dokumentum nem készült el.");
    throw Refusal(std::string(kNemUzemkesz) + ": a beolvasás megszakadt (" + sane_strstatus(s) +
                  "), a dokumentum nem készült el.");
}

// The page as SANE delivered it, turned into an image.
QImage kep(const SANE_Parameters& p, const std::vector<unsigned char>& adat) {
    const int bpl = p.bytes_per_line;
    // The height comes from the bytes received, because a device may not know its line count
    // beforehand. An incomplete last line is dropped: 10000 bytes at 2552 a line give 3 rows.
    const int sorok = bpl > 0 ? static_cast<int>(adat.size() / static_cast<std::size_t>(bpl)) : 0;
    const int w = p.pixels_per_line;
    if (w <= 0 || sorok <= 0) throw Refusal("A scanner üres oldalt adott, a dokumentum nem készült el.");
    const bool szines = p.format == SANE_FRAME_RGB;
    QImage out(w, sorok, szines ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    for (int y = 0; y < sorok; ++y) {
        // Source rows are stepped by bytes_per_line and target rows by scanLine, since both may
        // have padding at the end.
        const unsigned char* be = adat.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(bpl);
        unsigned char* ki = out.scanLine(y);
        const int mintak = szines ? 3 * w : w;
        for (int x = 0; x < mintak; ++x) {
            if (p.depth == 8) {
                ki[x] = be[x];
            } else if (p.depth == 16) {
                std::uint16_t v;
                std::memcpy(&v, be + 2 * x, 2);  // the machine's byte order
                // Keeps the upper eight bits, so 0xABCD becomes 0xAB.
                ki[x] = static_cast<unsigned char>(v >> 8);
            } else {  // 1 bit a sample, a set bit black
                // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
                const bool fekete = (be[x / 8] >> (7 - x % 8)) & 1;
                ki[x] = fekete ? 0 : 255;
            }
        }
    }
    return out;
}

}  // namespace

std::vector<ScannerDevice> scanner_devices() {
    SaneSession sane;
    const SANE_Device** list = nullptr;
    // SANE_FALSE asks for network devices too. A failed query gives an empty list, whereas a
    // failed start of SANE is a refusal.
    if (sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list) return {};
    std::vector<ScannerDevice> out;
    for (const SANE_Device** d = list; *d; ++d) {
        // Names are copied into strings because the list belongs to SANE and must not be used
        // after the session ends.
        const std::string nev = (*d)->name ? (*d)->name : "";
        std::string cimke = trim(std::string((*d)->vendor ? (*d)->vendor : "") + " " + ((*d)->model ? (*d)->model : ""));
        // A device without maker and model is labelled with its name, which then appears twice.
        if (cimke.empty()) cimke = nev;
        out.push_back({nev, cimke + " (" + nev + ")"});
    }
    return out;
}

QImage scan_page(const std::string& device, int dpi, const ScanProgress& progress) {
    SaneSession sane;
    SaneDevice dev(device);
    SANE_Handle h = dev.handle();
    // Colour goes first because changing one SANE option may alter others; the resolution is set
    // and read back under the final mode.
    set_colour(h);
    set_resolution(h, dpi);
    const int valodi_dpi = current_resolution(h, dpi);

    if (const SANE_Status s = sane_start(h); s != SANE_STATUS_GOOD) {
        if (s == SANE_STATUS_CANCELLED) megszakadt(s);
        throw Refusal(std::string(kNemUzemkesz) + " (" + sane_strstatus(s) + ").");
    }
    SANE_Parameters p{};
    // Asked after sane_start, when SANE gives the actual values and not an estimate.
    if (sane_get_parameters(h, &p) != SANE_STATUS_GOOD) throw Refusal(kNemUzemkesz);
    if ((p.format != SANE_FRAME_GRAY && p.format != SANE_FRAME_RGB) || !p.last_frame ||
        (p.depth != 1 && p.depth != 8 && p.depth != 16))
        throw Refusal("A scanner ebben a beállításban olyan képet ad, amelyet a program nem tud fogadni "
                      "(például három menetben olvas); válasszon másik beállítást vagy scannert.");
    // The line count is -1 when unknown. The expected size is then 0, which skips the early size
    // test and keeps the progress at 0.
    const std::size_t vart = p.lines > 0 ? static_cast<std::size_t>(p.lines) * static_cast<std::size_t>(p.bytes_per_line)
                                          : 0;
    if (vart > kLegnagyobbOldal) throw Refusal("Az oldal ezen a felbontáson túl nagy; válasszon kisebb felbontást.");

    std::vector<unsigned char> adat;
    adat.reserve(vart);
    std::vector<unsigned char> buf(64 * 1024);
    for (;;) {
        SANE_Int n = 0;
        const SANE_Status s = sane_read(h, buf.data(), static_cast<SANE_Int>(buf.size()), &n);
        if (s == SANE_STATUS_EOF) {
            dev.befejezve();
            break;
        }
        if (s != SANE_STATUS_GOOD) megszakadt(s);
        // A read may deliver fewer bytes than the buffer holds, so only the first n are taken.
        adat.insert(adat.end(), buf.begin(), buf.begin() + n);
        // Repeated during reading for pages whose length was not announced.
        if (adat.size() > kLegnagyobbOldal) throw Refusal("Az oldal túl nagy; válasszon kisebb felbontást.");
        if (progress) {
            // With 5000000 of 25000000 bytes read this reports 20; the cap covers a device that
            // sends more than it announced.
            const int szazalek = vart ? static_cast<int>(std::min<std::size_t>(100, adat.size() * 100 / vart)) : 0;
            // A false answer from the callback ends the scan with the same message as a
            // cancellation at the device. The partial page is discarded.
            if (!progress(szazalek)) megszakadt(SANE_STATUS_CANCELLED);
        }
    }
    QImage out = kep(p, adat);
    // Qt stores density per metre: 300 dpi becomes 11811, which dokumentum_bajtok turns back into
    // 300.
    const int dpm = static_cast<int>(std::lround(valodi_dpi / 0.0254));
    out.setDotsPerMeterX(dpm);
    out.setDotsPerMeterY(dpm);
    return out;
}

std::string dokumentum_bajtok(const QImage& kep, DokuFormatum formatum, int dpi) {
    if (kep.isNull()) throw Refusal("A kép üres, a dokumentum nem készült el.");
    // A dpi of zero or less means the image's own density, or 150 if it has none. The value
    // affects the PDF page size only.
    if (dpi <= 0) dpi = kep.dotsPerMeterX() > 0 ? static_cast<int>(std::lround(kep.dotsPerMeterX() * 0.0254)) : 150;
    QByteArray ki;
    QBuffer buf(&ki);
    buf.open(QIODevice::WriteOnly);
    if (formatum == DokuFormatum::Pdf) {
        QPdfWriter pdf(&buf);
        pdf.setResolution(dpi);
        // The page takes the physical size of the image: 2480 pixels at 300 dpi make about 210 mm.
        // With the writer at the same resolution and no margins, one pixel is one drawing unit and
        // the image fills the page.
        pdf.setPageSize(QPageSize(QSizeF(kep.width() * 25.4 / dpi, kep.height() * 25.4 / dpi), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setCreator("Bér");
        QPainter p(&pdf);
        p.drawImage(QRect(0, 0, kep.width(), kep.height()), kep);
        // Ending the painter completes the PDF, so it has to happen before the buffer is closed
        // and its bytes are copied.
        p.end();
    } else {
        QImageWriter w(&buf, formatum == DokuFormatum::Png ? "png" : "jpeg");
        if (formatum == DokuFormatum::Jpeg) w.setQuality(90);
        if (!w.write(kep)) throw Refusal("A kép nem menthető: " + w.errorString().toStdString());
    }
    buf.close();
    return std::string(ki.constData(), static_cast<std::size_t>(ki.size()));
}

std::string dokumentum_fajlbol(const std::string& utvonal, DokuFormatum& formatum) {
    std::string bajtok;
    try {
        bajtok = store::read_file(utvonal);
    } catch (const store::IoError& e) {
        throw Refusal(e.what());
    }
    if (bajtok.size() > kLegnagyobbFajl)
        throw Refusal("A(z) " + utvonal + " fájl túl nagy (legfeljebb 64 MB tárolható dokumentumként).");
    // A PDF is recognised by its opening bytes, not by the file name, and is stored unchanged
    // without being parsed.
    if (starts_with(bajtok, "%PDF-")) {
        formatum = DokuFormatum::Pdf;
        return bajtok;
    }
    QByteArray be(bajtok.data(), static_cast<qsizetype>(bajtok.size()));
    QBuffer buf(&be);
    buf.open(QIODevice::ReadOnly);
    QImageReader r(&buf);
    const QByteArray fajta = r.format();
    // The picture is decoded even if its original bytes are kept, so that a file Qt cannot read as
    // an image is refused.
    QImage kep = r.read();
    if (kep.isNull()) throw Refusal("A(z) " + utvonal + " fájl nem kép és nem PDF, dokumentumként nem tárolható.");
    if (fajta == "jpeg" || fajta == "jpg") {
        formatum = DokuFormatum::Jpeg;
        // Returning the original bytes avoids a second lossy compression. Other image formats are
        // converted to PNG, which loses no detail by compression.
        return bajtok;
    }
    formatum = DokuFormatum::Png;
    return dokumentum_bajtok(kep, DokuFormatum::Png);
}

}  // namespace ber::employees
