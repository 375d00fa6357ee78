#pragma once
// ZIP archives of an employer's files, written and read in this process
// through libarchive, streaming: a file is packed or unpacked a block at a
// time, so memory does not grow with the size of the tables.
//
//   zip_iras      packs files (or bytes) into a new archive file, flushed
//   zip_bejaras   reads every entry of an archive, handing its bytes on
//   crc32         the ZIP checksum, computed on the way in and on the way out
//
// Errors are ArchivHiba with a Hungarian message naming the archive.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ber::maintenance {

class ArchivHiba : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What an entry holds: its name in the archive, its size and checksum.
struct ArchivTetel {
    std::string nev;
    std::uint64_t meret = 0;
    std::uint32_t crc = 0;
    bool operator==(const ArchivTetel&) const = default;
};

// One entry to pack: the file `fajl`, or `tartalom` when given (a table as
// an interrupted commit leaves it).
struct ArchivForras {
    std::string nev;
    std::filesystem::path fajl;
    std::optional<std::string> tartalom;
};

// Continues a CRC-32 (the ZIP polynomial) over more bytes; start with 0.
std::uint32_t crc32(std::uint32_t crc, const char* data, std::size_t n);

// Writes the entries as a new ZIP file `cel` (deflated), created exclusively
// (an existing file or link of that name is an error, never overwritten),
// and flushes it to disk. Returns what was written, in order. On failure the
// partial file is left for the caller to remove.
std::vector<ArchivTetel> zip_iras(const std::filesystem::path& cel, const std::vector<ArchivForras>& forrasok);

// The head of an entry as the archive states it.
struct TetelFej {
    std::string nev;   // as stored (UTF-8); may be absolute or hold ".."
    bool fajl = true;  // a regular file (not a folder, link or device)
};
// Receives the bytes of one entry, block by block.
using Fogado = std::function<void(const char* data, std::size_t n)>;

// Reads every entry of `zip`, decompressing it and checking libarchive's own
// checksums. `kezd` is called with each entry's head and returns where its
// bytes go (an empty Fogado: they are read and checked only). Returns the
// entries with the sizes and CRC-32 of the bytes actually read.
std::vector<ArchivTetel> zip_bejaras(const std::filesystem::path& zip,
                                     const std::function<Fogado(const TetelFej&)>& kezd = {});

// Test seam: the writes of zip_iras fail as a full disk does once `bajtok`
// bytes have been written (nullopt: no fault).
void set_write_fault_after(std::optional<std::uint64_t> bajtok);

}  // namespace ber::maintenance
