/*
 * Packs files into a ZIP archive and reads one back block by block, counting the size and CRC-32
 * of every entry both ways so that a caller can compare them. zip_iras pushes each source into
 * libarchive, whose packed bytes come back through the callback iras and go to a descriptor opened
 * here. zip_bejaras walks the entries in stored order and hands their bytes to the receiver chosen
 * for each. Archive and file failures are thrown as ArchivHiba. The only changeable state kept
 * between calls is the write limit of the test seam.
 */
#include "maintenance/zip_archivum.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>

#include "common/rendszerhiba.hpp"
#include "store/file_io.hpp"

namespace ber::maintenance {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kBlokk = 256 * 1024;

// The limit holds for each archive separately, because every Kimenet counts from zero. It is set
// for the whole process and stays until set_write_fault_after gets nullopt.
std::optional<std::uint64_t> g_hiba_utan;

const std::array<std::uint32_t, 256>& crc_tabla() {
    static const std::array<std::uint32_t, 256> t = [] {
        std::array<std::uint32_t, 256> r{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            // Eight shifts of the index, folding the polynomial in whenever a one bit drops out.
            // Index 128 moves down to 1 in seven steps and the eighth gives 0xEDB88320; index 0
            // stays 0.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            r[i] = c;
        }
        return r;
    }();
    return t;
}

// The message of an operating-system error in words a clerk understands;
// a full disk is the one met in practice.
std::string rendszerhiba(int err) {
    if (err == ENOSPC || err == EDQUOT) return "nincs elég hely a lemezen";
    if (err == EACCES || err == EPERM || err == EROFS) return "nincs írási jog";
    if (err == EIO) return "a lemez írása/olvasása nem sikerült";
    if (err == ENOENT) return "a fájl nem található";
    return rendszerhiba(err);
}

std::string libarchive_hiba(archive* a) {
    const int err = archive_errno(a);
    const char* s = archive_error_string(a);
    std::string r = s ? s : "ismeretlen hiba";
    // libarchive also reports codes of its own that are no errno values. Only the system errors
    // listed here get the clerk's wording, and others keep the library's text.
    if (err > 0 && (err == ENOSPC || err == EDQUOT || err == EACCES || err == EPERM || err == EROFS || err == EIO))
        r = rendszerhiba(err);
    return r;
}

// A read that failed: the system's reason when there is one, else what it
// means for a backup (libarchive's own texts are English).
std::string olvasasi_hiba(archive* a) {
    const int err = archive_errno(a);
    if (err == EACCES || err == EPERM || err == EIO || err == ENOENT || err == EISDIR) return rendszerhiba(err);
    return "nem ZIP archívum, vagy sérült";
}

// The archive's output: a file descriptor, written in full, with the test
// seam for a full disk.
struct Kimenet {
    int fd = -1;
    std::uint64_t irt = 0;
};

// libarchive's write callback. One write may take only part of the block, so it loops until all is
// out, and returns n, or -1 with the error stored on the archive for libarchive_hiba. With a fault
// limit of 100, 60 bytes already written and 80 offered, it writes 40 and the next round fails
// with ENOSPC.
la_ssize_t iras(archive* a, void* p, const void* buf, std::size_t n) {
    auto* k = static_cast<Kimenet*>(p);
    const char* c = static_cast<const char*>(buf);
    std::size_t kesz = 0;
    while (kesz < n) {
        std::size_t most = n - kesz;
        if (g_hiba_utan) {
            if (k->irt >= *g_hiba_utan) {
                archive_set_error(a, ENOSPC, "nincs elég hely a lemezen");
                return -1;
            }
            most = std::min<std::uint64_t>(most, *g_hiba_utan - k->irt);
        }
        const ssize_t w = ::write(k->fd, c + kesz, most);
        if (w < 0) {
            if (errno == EINTR) continue;
            archive_set_error(a, errno, "%s", rendszerhiba(errno).c_str());
            return -1;
        }
        kesz += static_cast<std::size_t>(w);
        k->irt += static_cast<std::uint64_t>(w);
    }
    return static_cast<la_ssize_t>(n);
}

struct WriteDeleter {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct ReadDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct EntryDeleter {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

void set_write_fault_after(std::optional<std::uint64_t> bajtok) { g_hiba_utan = bajtok; }

std::uint32_t crc32(std::uint32_t crc, const char* data, std::size_t n) {
    const auto& t = crc_tabla();
    // This undoes the complement applied on return, so crc32(crc32(0, a), b) equals the checksum
    // of a and b joined. With n of 0 the given value comes back unchanged.
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) crc = t[(crc ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::vector<ArchivTetel> zip_iras(const fs::path& cel, const std::vector<ArchivForras>& forrasok) {
    const std::string hol = store::display_path(cel);
    Fd ki;
    ki.fd = ::open(cel.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (ki.fd < 0) throw ArchivHiba("A mentés fájlja nem hozható létre (" + hol + "): " + rendszerhiba(errno));
    Kimenet kimenet{ki.fd, 0};

    // Declared after ki and kimenet so that it is destroyed before them: freeing an archive that
    // is still open may call iras again, which needs both. One byte in the last block means no
    // padding at the end of the file.
    std::unique_ptr<archive, WriteDeleter> a(archive_write_new());
    // The level that costs least time: dBASE tables are mostly blanks and
    // digits and shrink well at any level.
    if (!a || archive_write_set_format_zip(a.get()) != ARCHIVE_OK ||
        archive_write_set_options(a.get(), "zip:compression-level=1") != ARCHIVE_OK ||
        archive_write_set_bytes_in_last_block(a.get(), 1) != ARCHIVE_OK ||
        archive_write_open2(a.get(), &kimenet, nullptr, iras, nullptr, nullptr) != ARCHIVE_OK)
        throw ArchivHiba("A mentés nem írható (" + hol + "): " + libarchive_hiba(a.get()));

    std::vector<ArchivTetel> kesz;
    std::vector<char> buf(kBlokk);
    for (const auto& f : forrasok) {
        ArchivTetel t{f.nev, 0, 0};
        std::ifstream be;
        std::uint64_t meret = 0;
        std::time_t ido = std::time(nullptr);
        if (f.tartalom) {
            meret = f.tartalom->size();
        } else {
            be.open(f.fajl, std::ios::binary);
            std::error_code ec;
            const auto m = fs::file_size(f.fajl, ec);
            if (!be || ec) throw ArchivHiba("A(z) " + f.nev + " fájl nem olvasható: " + store::display_path(f.fajl));
            meret = m;
            // The file clock may count from another epoch than the system clock, so the file's age
            // is carried over: changed an hour ago becomes system time less one hour. If the time
            // cannot be read, the current time stays.
            const auto mt = fs::last_write_time(f.fajl, ec);
            if (!ec)
                ido = std::chrono::system_clock::to_time_t(
                    std::chrono::time_point_cast<std::chrono::system_clock::duration>(
                        mt - fs::file_time_type::clock::now() + std::chrono::system_clock::now()));
        }
        std::unique_ptr<archive_entry, EntryDeleter> e(archive_entry_new());
        archive_entry_set_pathname(e.get(), f.nev.c_str());
        archive_entry_set_filetype(e.get(), AE_IFREG);
        archive_entry_set_perm(e.get(), 0600);
        archive_entry_set_size(e.get(), static_cast<la_int64_t>(meret));
        archive_entry_set_mtime(e.get(), ido, 0);
        if (archive_write_header(a.get(), e.get()) != ARCHIVE_OK)
            throw ArchivHiba("A mentés nem írható (" + hol + "): " + libarchive_hiba(a.get()));
        // libarchive may take fewer bytes than offered, so checksum and size advance only by what
        // it took. Zero counts as a failure, since the loop would otherwise never end; it can come
        // when data run past the size stated in the header.
        auto tovabb = [&](const char* p, std::size_t n) {
            while (n > 0) {
                const la_ssize_t w = archive_write_data(a.get(), p, n);
                if (w <= 0) throw ArchivHiba("A mentés nem írható (" + hol + "): " + libarchive_hiba(a.get()));
                t.crc = crc32(t.crc, p, static_cast<std::size_t>(w));
                t.meret += static_cast<std::uint64_t>(w);
                p += w;
                n -= static_cast<std::size_t>(w);
            }
        };
        if (f.tartalom) {
            tovabb(f.tartalom->data(), f.tartalom->size());
        } else {
            // The last read usually ends short and puts the stream in a failed state, yet its
            // bytes are in buf, hence the test of gcount. A file of 307200 bytes comes as 262144
            // and then 45056.
            while (be) {
                be.read(buf.data(), static_cast<std::streamsize>(buf.size()));
                if (be.gcount() > 0) tovabb(buf.data(), static_cast<std::size_t>(be.gcount()));
            }
            if (be.bad()) throw ArchivHiba("A(z) " + f.nev + " fájl nem olvasható: " + store::display_path(f.fajl));
        }
        // The file changed while it was read: nobody may write under our lock.
        if (t.meret != meret)
            throw ArchivHiba("A(z) " + f.nev + " fájl mérete olvasás közben megváltozott: " +
                             store::display_path(f.fajl));
        if (archive_write_finish_entry(a.get()) != ARCHIVE_OK)
            throw ArchivHiba("A mentés nem írható (" + hol + "): " + libarchive_hiba(a.get()));
        kesz.push_back(t);
    }
    // Closing writes the ZIP's central directory, so it must come before fsync for the flush to
    // cover the whole archive.
    if (archive_write_close(a.get()) != ARCHIVE_OK)
        throw ArchivHiba("A mentés nem írható (" + hol + "): " + libarchive_hiba(a.get()));
    if (::fsync(ki.fd) != 0)
        throw ArchivHiba("A mentés nem írható (" + hol + "): " + rendszerhiba(errno));
    // The descriptor leaves ki first, so the destructor cannot close the same number again if the
    // next close fails and throws. That close is checked because it can report a delayed write
    // error.
    const int fd = ki.fd;
    ki.fd = -1;
    if (::close(fd) != 0) throw ArchivHiba("A mentés nem írható (" + hol + "): " + rendszerhiba(errno));
    return kesz;
}

std::vector<ArchivTetel> zip_bejaras(const fs::path& zip, const std::function<Fogado(const TetelFej&)>& kezd) {
    const std::string hol = store::display_path(zip);
    std::error_code ec;
    if (!fs::is_regular_file(zip, ec)) throw ArchivHiba("A mentés nem található: " + hol);
    std::unique_ptr<archive, ReadDeleter> a(archive_read_new());
    if (!a || archive_read_support_format_zip(a.get()) != ARCHIVE_OK ||
        archive_read_open_filename(a.get(), zip.c_str(), kBlokk) != ARCHIVE_OK)
        throw ArchivHiba("A mentés nem olvasható (" + hol + "): " + olvasasi_hiba(a.get()));
    std::vector<ArchivTetel> out;
    std::vector<char> buf(kBlokk);
    for (;;) {
        archive_entry* e = nullptr;
        const int r = archive_read_next_header(a.get(), &e);
        if (r == ARCHIVE_EOF) break;
        if (r != ARCHIVE_OK)
            throw ArchivHiba("A mentés nem olvasható (" + hol + "): " + olvasasi_hiba(a.get()));
        TetelFej fej;
        const char* nev = archive_entry_pathname_utf8(e);
        if (!nev) nev = archive_entry_pathname(e);
        if (!nev) throw ArchivHiba("A mentésben olvashatatlan nevű bejegyzés van (" + hol + ").");
        fej.nev = nev;
        // A hard link may carry the type of a regular file, so links are tested separately.
        fej.fajl = archive_entry_filetype(e) == AE_IFREG && !archive_entry_symlink(e) && !archive_entry_hardlink(e);
        // Runs before any byte of the entry is read, so kezd can refuse an entry by throwing; the
        // archive is freed on the way out.
        Fogado fogado = kezd ? kezd(fej) : Fogado{};
        ArchivTetel t{fej.nev, 0, 0};
        for (;;) {
            // Entries without a receiver are read too, since damage shows only while unpacking.
            // The checksum is compared at the entry's end, so a receiver may already hold blocks
            // of a damaged entry and must not put them to use before this function returns.
            const la_ssize_t n = archive_read_data(a.get(), buf.data(), buf.size());
            if (n == 0) break;
            if (n < 0)
                throw ArchivHiba("A mentés sérült (" + hol + ", " + fej.nev + "): " + olvasasi_hiba(a.get()));
            t.crc = crc32(t.crc, buf.data(), static_cast<std::size_t>(n));
            t.meret += static_cast<std::uint64_t>(n);
            if (fogado) fogado(buf.data(), static_cast<std::size_t>(n));
        }
        out.push_back(t);
    }
    return out;
}

}  // namespace ber::maintenance
