#pragma once
// Scanning one page through SANE, and turning a page (or a picture taken
// from a file) into the bytes of a stored document: PNG, JPEG or a one-page
// PDF. Qt Gui only (QImage, QPdfWriter); the engine opens no window.
#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "employees/dokumentumok.hpp"

namespace ber::employees {

struct ScannerDevice {
    std::string name;    // SANE's device name ("test:0", "genesys:libusb:001:004")
    std::string label;   // maker and model, for the device list
};

// The scanners SANE finds. Refusal "Scanner program nincs telepítve" when
// SANE itself cannot be started; an empty list when it finds none.
std::vector<ScannerDevice> scanner_devices();

// Called with the share of the page read so far (0-100); returning false
// stops the scan.
using ScanProgress = std::function<bool(int percent)>;

// Scans one page of `device` at `dpi` (the device's nearest resolution when
// it has no such one), colour when the device offers it. Refusals: "A
// scanner nem üzemkész" when the device cannot be opened or started, and a
// message saying the scan broke off when the device fails or disappears
// mid-page, or when `progress` stops it.
QImage scan_page(const std::string& device, int dpi, const ScanProgress& progress = {});

// The bytes of a stored document from a page: PNG or JPEG as they are, PDF
// as one A4-wide page at the page's resolution. `dpi` 0 takes the image's own.
std::string dokumentum_bajtok(const QImage& kep, DokuFormatum formatum, int dpi = 0);

// A file a user takes in: a picture (PNG, JPEG and the other forms Qt
// reads; stored as PNG unless it is a JPEG, kept as it is) or a PDF (kept as
// it is). Refusal when it cannot be read or is neither. The form stored is
// put in `formatum`.
std::string dokumentum_fajlbol(const std::string& utvonal, DokuFormatum& formatum);

}  // namespace ber::employees
