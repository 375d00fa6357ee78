#pragma once
// The page engine every printout draws through: one drawing routine per
// printout writes text, lines, bands and images at positions computed as
// fractions of the page, on a surface that is either a paged device (a PDF
// file at 72 units per inch, or the printer the screens hand in) or a list of
// page images for an on-screen preview.
//
//   Vaszon            the drawing surface of one document (pages, fonts, text)
//   PdfVaszon         an A4 PDF file (portrait 595 x 842 or landscape 842 x 595 points)
//   EszkozVaszon      any paged device, e.g. a QPrinter chosen on a screen
//   KepVaszon         one QImage per page
//   ListaTabla        the rows a data-gathering routine hands to a printout
//   Cegnev, Alairas   the employer header and the signature block
//
// Every routine needs a QGuiApplication (fonts); GuiAlkalmazas makes one on
// the offscreen platform when the process has none (ber-cli, tests).
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/dates.hpp"

class QGuiApplication;
class QIODevice;
class QPagedPaintDevice;
class QPdfWriter;

namespace ber::reports {

// Output mode of a printout.
enum class Kimenet {
    PdfMutat = 0,   // a temporary PDF shown in the viewer
    Nyomtato = 1,   // the printer
    PdfArchiv = 2,  // a PDF filed in the employer's "doku" folder, not shown
};

// Rows handed from the data gathering to a printout: row 0 is a scratch row,
// data rows start at 1, cells are numbered from 1 and hold decimal text.
using ListaTabla = std::vector<std::vector<std::string>>;

// A QGuiApplication for processes that have none: the offscreen platform
// unless QT_QPA_PLATFORM says otherwise. Does nothing when one exists.
class GuiAlkalmazas {
public:
    GuiAlkalmazas();
    ~GuiAlkalmazas();
    GuiAlkalmazas(const GuiAlkalmazas&) = delete;
    GuiAlkalmazas& operator=(const GuiAlkalmazas&) = delete;

private:
    std::unique_ptr<QGuiApplication> app_;
};

// Fonts by the names the printouts use; "Arial" and "Courier New" resolve to
// their metric twins Liberation Sans and Liberation Mono.
inline constexpr const char* kArial = "Arial";
inline constexpr const char* kCourierNew = "Courier New";

enum class Igazitas { Bal, Kozep, Jobb };

// A page failed to begin (an unwritable file, a printer that is gone).
class VaszonHiba : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Vaszon {
public:
    virtual ~Vaszon();

    // Page width and height in device units (PDF points, printer or image
    // pixels). Every position is computed from these.
    int W() const { return w_; }
    int H() const { return h_; }
    // Rounds a computed position (halves to the even neighbour).
    static int kerekit(double v);

    void betu(const char* nev, double pont, bool felkover);
    void meret(double pont);
    void felkover(bool on);
    // Italic and underlined type; betu() leaves both as they are.
    void dolt(bool on);
    void alahuzott(bool on);
    QFont font() const { return font_; }
    void font(const QFont& f);

    // Text with its top at y; x is its left edge, centre or right edge.
    void szoveg(int x, int y, const std::string& text, Igazitas ig = Igazitas::Bal);
    // The width of a text and the height of a line in the current font.
    int szelesseg(const std::string& text) const;
    int sormagassag() const;
    // The text, or as much of it as fits `max` units followed by "…".
    std::string elfer(const std::string& text, int max) const;
    void vonal(int x1, int y1, int x2, int y2);
    void kitolt(int x1, int y1, int x2, int y2, const QColor& szin);
    void kep(const QImage& kep, int x, int y, int w, int h);

    // Starts the next page; fonts carry over.
    virtual void uj_oldal() = 0;
    // Finishes the document; false when it could not be written out.
    virtual bool befejez() = 0;
    int oldalak() const { return oldalak_; }

protected:
    Vaszon() = default;
    // Starts painting on `dev`; VaszonHiba with `hiba` when it refuses.
    void kezd(QPaintDevice& dev, const std::string& hiba);
    void meretek(int w, int h) {
        w_ = w;
        h_ = h;
    }
    QPainter p_;
    int oldalak_ = 0;

private:
    void alkalmaz();
    QFont font_;
    int w_ = 0, h_ = 0;
    int ascent_ = 0;
    mutable std::unordered_map<std::string, int> szelessegek_;  // text widths in the current font
};

// Any paged device handed in by the caller (a QPrinter from a print dialog,
// with its job title and printer already set); sizes are what the device
// reports. The device must outlive the surface.
class EszkozVaszon : public Vaszon {
public:
    explicit EszkozVaszon(QPagedPaintDevice& dev, const std::string& hiba_szoveg);
    ~EszkozVaszon() override;
    void uj_oldal() override;
    bool befejez() override;

private:
    QPagedPaintDevice& dev_;
};

// An A4 PDF file at 72 units per inch, fonts embedded. `cim` becomes the
// document title (the printout's job title).
class PdfVaszon : public Vaszon {
public:
    PdfVaszon(const std::filesystem::path& fajl, const std::string& cim, bool fekvo = false);
    // Into an open device (a QSaveFile); `fajl` names the file in messages.
    PdfVaszon(QIODevice& cel, const std::filesystem::path& fajl, const std::string& cim, bool fekvo = false);
    ~PdfVaszon() override;
    void uj_oldal() override;
    bool befejez() override;

private:
    void beallit(const std::filesystem::path& fajl, const std::string& cim, bool fekvo);
    std::unique_ptr<QPdfWriter> writer_;
};

// One image per page, A4 at `dpi` dots per inch, white.
class KepVaszon : public Vaszon {
public:
    explicit KepVaszon(double dpi = 96, bool fekvo = false);
    ~KepVaszon() override;
    void uj_oldal() override;
    bool befejez() override;
    const std::vector<QImage>& kepek() const { return kepek_; }
    std::vector<QImage> elvesz() { return std::move(kepek_); }

private:
    void oldal();
    double dpi_;
    bool fekvo_;
    std::vector<QImage> kepek_;
};

// The employer's identity and the place and date printed by the common
// blocks (the report header slots of the opened employer).
struct CegAdatok {
    std::string ceg_nev, ceg_cim1, ceg_cim2, ceg_adoszam;
    std::string lista_helyseg;  // town of the place-and-date line
    std::string lista_idoszak;  // period text under titles
    Date datum;                 // the date printed (today)
};

// The four-line employer header at (x, y) in font size 10.
void Cegnev(Vaszon& v, int y, int x, const CegAdatok& ceg);

// Signature lines for one to four labels, and the place-and-date line.
void Alairas(Vaszon& v, int y, const std::vector<std::string>& cimkek, const CegAdatok& ceg);

}  // namespace ber::reports
