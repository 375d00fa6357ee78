/*
 * Keeps dBASE tables in memory as raw fixed-width record bytes and decodes a field only when it is
 * asked for. parse_header checks the header against the file size and fills fields_; the records
 * then lie in two runs, the base run (a mapped file or an owned string) and tail_ with those
 * appended since. A field setter gets the record through change(), which saves the old bytes for
 * an open savepoint, writes, and calls touch(), which lists the record for saving and raises
 * version_ so that cached orders expire. patch() turns this tracking into file writes, and
 * mark_clean() then declares the file up to date.
 */
#include "store/dbf_table.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
#include <stdexcept>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

#include "common/numbers.hpp"
#include "common/text.hpp"
#include "store/file_io.hpp"

namespace ber::store {
namespace {

// The fixed part of the header; the field descriptors follow it, 32 bytes each, then the
// terminator byte. A table of two fields has a header of 32 + 2 * 32 + 1 = 97 bytes.
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr char kTerminator = 0x0D;
constexpr char kEndMarker = 0x1A;

// Little-endian read, whatever the byte order of the machine. Each char goes through unsigned char
// first: where char is signed, a byte from 0x80 up would otherwise be sign-extended and fill the
// higher bits with ones. Bytes C8 01 00 00 give 200 + 256 = 456. The caller must make sure that
// four bytes exist at `at`.
std::uint32_t get_u32(std::string_view s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}
std::uint16_t get_u16(std::string_view s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                      static_cast<unsigned char>(s[at + 1]) << 8);
}
// Overwrites four bytes that must already exist; the string is not grown.
void put_u32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put_u16(std::string& s, std::size_t at, std::uint16_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}

// FNV-1a over the name with ASCII letters folded to lower case. The folding must agree with
// iequals_ascii, which confirms a hit in field_index: two spellings it calls equal have to start
// probing at the same slot.
std::size_t name_hash(std::string_view name) {
    std::size_t h = 14695981039346656037ULL;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return h;
}

// The types accepted here are the ones parse_header may cast to FieldType, so the switches over
// FieldType rely on this check.
bool known_type(char t) {
    return t == 'C' || t == 'N' || t == 'F' || t == 'D' || t == 'L';
}

// Primary collation weights over code page 1250 bytes: letters ignore case
// and the acute accent (a = á, e = é ...), ö/ő sort after o and ü/ű after u,
// as a Hungarian reader expects names to be ordered.
const std::array<std::uint16_t, 256>& weights() {
    // Built once, on first use. The order of the steps matters: first every byte gets a default
    // weight, then the letters and after them the accented letters overwrite theirs. Digits and
    // punctuation stay below 0x80, letters take 0x100 to 0x164, and the remaining high bytes start
    // at 0x480, so they sort after the letters.
    static const std::array<std::uint16_t, 256> table = [] {
        std::array<std::uint16_t, 256> w{};
        for (int b = 0; b < 256; ++b) w[b] = static_cast<std::uint16_t>(b < 0x80 ? b : 0x400 + b);
        // Letters lie four apart, which leaves room for variants between neighbours: o is 0x138, ö
        // and ő are 0x13A, p is 0x13C.
        auto letter = [](char c) { return static_cast<std::uint16_t>(0x100 + (c - 'a') * 4); };
        for (char c = 'a'; c <= 'z'; ++c) {
            w[static_cast<unsigned char>(c)] = letter(c);
            w[static_cast<unsigned char>(c - 'a' + 'A')] = letter(c);
        }
        // With extra 0 the byte equals its base letter; 1 or 2 puts it after the base letter but
        // before the next one. An extra of 4 would collide with the next letter.
        auto same = [&](unsigned char b, char base, int extra) {
            w[b] = static_cast<std::uint16_t>(letter(base) + extra);
        };
        same(0xE1, 'a', 0); same(0xC1, 'a', 0);  // á Á
        same(0xE9, 'e', 0); same(0xC9, 'e', 0);  // é É
        same(0xED, 'i', 0); same(0xCD, 'i', 0);  // í Í
        same(0xF3, 'o', 0); same(0xD3, 'o', 0);  // ó Ó
        same(0xF6, 'o', 2); same(0xD6, 'o', 2);  // ö Ö
        same(0xF5, 'o', 2); same(0xD5, 'o', 2);  // ő Ő
        same(0xFA, 'u', 0); same(0xDA, 'u', 0);  // ú Ú
        same(0xFC, 'u', 2); same(0xDC, 'u', 2);  // ü Ü
        same(0xFB, 'u', 2); same(0xDB, 'u', 2);  // ű Ű
        same(0xE4, 'a', 1); same(0xC4, 'a', 1);  // ä Ä (foreign names)
        return w;
    }();
    return table;
}

// One weight per byte, so that comparing two keys compares the names in collation order. Trailing
// spaces are cut first; otherwise the padding would take part in the comparison.
std::u16string collation_key(std::string_view bytes) {
    std::size_t e = bytes.size();
    while (e > 0 && bytes[e - 1] == ' ') --e;
    std::u16string k(e, u'\0');
    const auto& w = weights();
    for (std::size_t i = 0; i < e; ++i) k[i] = static_cast<char16_t>(w[static_cast<unsigned char>(bytes[i])]);
    return k;
}

// Counts every byte up to the space as blank, including NUL and tab, and is true for an empty
// view. This is wider than rtrim_blanks, which strips spaces and NULs only.
bool all_blank(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

// NULs count as padding too, as a text field may be filled up with them instead of spaces. The
// result is a view into the argument and lives no longer than it.
std::string_view rtrim_blanks(std::string_view s) {
    std::size_t e = s.size();
    while (e > 0 && (s[e - 1] == ' ' || s[e - 1] == '\0')) --e;
    return s.substr(0, e);
}

}  // namespace

// Does not return: callers such as parse_numeric go on as if the value were good after calling it.
void DbfTable::damaged(const std::string& what) const {
    throw DbfError("A(z) " + file_name_ + " tábla sérült: " + what);
}

// Large tables are mapped rather than read: reading them would touch as much
// fresh memory as the file is long, which costs far more than the mapping.
constexpr std::uint64_t kMapThreshold = 256 * 1024;
// dBASE keeps file offsets in 32-bit signed numbers: no table is larger.
constexpr std::uint64_t kMaxTableBytes = 0x7FFFFFFFULL;

// What a savepoint restores: the record count, the change tracking and
// the bytes of every record that existed then and changed since.
struct DbfTable::Savepoint {
    // Records from this index on were appended after the savepoint began; rollback drops them, so
    // their bytes are never saved.
    std::size_t count = 0;
    // Length of dirty_records_ at the start. New entries are added at its end, so cutting the list
    // back to this length forgets the later ones.
    std::size_t dirty_size = 0;
    std::size_t low_water = 0;
    std::optional<std::string> header;  // kept when a header byte first changes
    bool header_dirty = false;
    // Record index and its whole old record, at most one entry per record.
    std::vector<std::pair<std::uint32_t, std::string>> saved;
};

// Defined here and not in the header because destroying or moving the pointer to Savepoint needs
// the complete type, which exists only from this point on.
DbfTable::DbfTable(DbfTable&&) noexcept = default;
DbfTable& DbfTable::operator=(DbfTable&&) noexcept = default;
DbfTable::~DbfTable() = default;

// An open savepoint, the cached orders and the name lookup cache are not carried over: the copy
// starts without them and fills the caches as it is used. Edits not yet saved do come along, with
// their tracking, so the copy is as dirty as its source.
DbfTable::DbfTable(const DbfTable& o)
    : file_name_(o.file_name_), header_(o.header_),
      // A copy owns its records: a mapping is never shared between tables.
      owned_(o.base_data(), o.base_count_ * o.record_len_), base_count_(o.base_count_), tail_(o.tail_),
      slots_(o.slots_), fields_(o.fields_), header_len_(o.header_len_), record_len_(o.record_len_),
      count_(o.count_), disk_count_(o.disk_count_), low_water_(o.low_water_), disk_size_(o.disk_size_),
      header_dirty_(o.header_dirty_), rewrite_(o.rewrite_), dirty_records_(o.dirty_records_),
      version_(o.version_ + 1) {}

DbfTable& DbfTable::operator=(const DbfTable& o) {
    // The full copy is made first and then moved in, so if it throws for lack of memory the target
    // keeps its old contents.
    if (this != &o) *this = DbfTable(o);
    return *this;
}

// Start of the first record in the base run. A mapping holds the whole file, so the header has to
// be skipped; owned_ holds records only, because parse() erases the header from it.
const char* DbfTable::base_data() const { return map_ ? map_->data() + header_len_ : owned_.data(); }
char* DbfTable::base_data() { return map_ ? map_->data() + header_len_ : owned_.data(); }

// Checks the header in `image` and sets up the fields and counters. `image` must hold at least the
// whole header but need not hold the records, which is why the file size comes separately:
// peek_fields passes just the header. fields_ is filled while the checks still run, so a throw
// leaves a half-set table; parse, load and peek_fields each use a fresh local one that is then
// discarded.
void DbfTable::parse_header(std::string_view image, std::uint64_t file_size) {
    if (image.size() < kHeaderSize + 1) damaged("a fájl rövidebb a táblafejlécnél.");
    const auto version = static_cast<unsigned char>(image[0]);
    // The low three bits carry the level and the higher ones are flags, so 0x83 passes as level 3.
    // The values 0x30 to 0x32 have 0, 1 and 2 in those bits and must be named one by one.
    const int level = version & 0x07;
    if (!(level == 3 || level == 4 || level == 5 || version == 0x30 || version == 0x31 || version == 0x32))
        damaged("nem dBASE tábla (ismeretlen verziójelző).");
    const std::size_t header_len = get_u16(image, 8);
    const std::size_t record_len = get_u16(image, 10);
    const std::size_t count = get_u32(image, 4);
    // At least one byte beyond the fixed part is needed for the terminator. The upper bound keeps
    // the descriptor loop inside the image.
    if (header_len < kHeaderSize + 1 || header_len > image.size())
        damaged("a fejléc hossza (" + std::to_string(header_len) + " bájt) nem egyezik a fájllal.");
    // A zero length would also make the divisions in the messages below divide by zero.
    if (record_len < 1) damaged("a rekordhossz 0.");

    fields_.clear();
    // Byte 0 of a record is the deletion mark, so the first field starts at 1.
    int offset = 1;
    std::size_t pos = kHeaderSize;
    bool terminated = false;
    while (pos < header_len) {
        if (image[pos] == kTerminator) {
            terminated = true;
            break;
        }
        // A descriptor must fit completely before its bytes are read.
        if (pos + kDescriptorSize > header_len) damaged("a mezőleírások túlnyúlnak a fejlécen.");
        const char* d = image.data() + pos;
        // The name takes up to 11 bytes and ends at the first NUL; a name that fills all 11 has no
        // NUL, hence the bound.
        std::size_t nlen = 0;
        while (nlen < 11 && d[nlen] != '\0') ++nlen;
        FieldDef f;
        f.name = trim(std::string_view(d, nlen));
        const char type = d[11];
        if (f.name.empty()) damaged("a " + std::to_string(fields_.size() + 1) + ". mező neve üres.");
        if (!known_type(type))
            damaged("a(z) „" + cp1250_to_utf8(f.name) + "” mező típusa („" + cp1250_to_utf8(std::string(1, type)) +
                    "”) nem támogatott.");
        f.type = static_cast<FieldType>(type);
        f.length = static_cast<unsigned char>(d[16]);
        f.decimals = static_cast<unsigned char>(d[17]);
        if (f.type == FieldType::Character) {
            // Character fields longer than 255 keep the high byte in the
            // decimals byte (Clipper, FoxPro).
            f.length += f.decimals * 256;
            f.decimals = 0;
        }
        // A length of at least 1 is relied on later, for example by logical(), which reads the
        // first byte without a check.
        if (f.length <= 0) damaged("a(z) „" + cp1250_to_utf8(f.name) + "” mező hossza 0.");
        f.offset = offset;
        offset += f.length;
        fields_.push_back(std::move(f));
        pos += kDescriptorSize;
    }
    if (!terminated) damaged("a mezőleírások túlnyúlnak a fejlécen (hiányzik a lezáró bájt).");
    if (fields_.empty()) damaged("a táblának nincs egy mezője sem.");
    // Only fields longer than the record are refused. A record longer than its fields is accepted,
    // and the rest is padding that no field covers.
    if (static_cast<std::size_t>(offset) > record_len)
        damaged("a mezők együtt hosszabbak (" + std::to_string(offset) + " bájt) a rekordhossznál (" +
                std::to_string(record_len) + ").");
    // The records fill the file exactly, followed by the end marker or by
    // nothing (writers differ there). A count that disagrees with the size
    // either way means records would be lost or written over by the next
    // save, so such a table is not opened at all.
    const std::uint64_t needed = header_len + static_cast<std::uint64_t>(count) * record_len;
    if (needed > file_size)
        damaged("a fejléc szerint " + std::to_string(count) + " rekordot tartalmaz, de a fájl " +
                std::to_string((file_size - header_len) / record_len) + " rekord után véget ér.");
    if (file_size > needed + 1)
        damaged("a fejléc szerint " + std::to_string(count) + " rekordot tartalmaz (" + std::to_string(needed) +
                " bájt), de a fájl " + std::to_string(file_size) + " bájt hosszú, vagyis kb. " +
                std::to_string((file_size - header_len) / record_len) +
                " rekordnyi adatot tartalmaz. A rekordszám és az adatok nem egyeznek.");
    // Copied, so that header_ does not depend on the image after this call.
    header_.assign(image.data(), header_len);
    header_len_ = header_len;
    record_len_ = record_len;
    count_ = count;
    base_count_ = count;
    disk_count_ = count;
    // Records below low_water_ stand in the file at their own place and are rewritten one by one
    // when changed; from it on, patch() writes everything as one tail. Right after reading, that
    // is the whole table.
    low_water_ = count;
    disk_size_ = file_size;
    index_fields();
}

// Builds an open-addressing table from name to field index. The size is a power of two and at
// least twice the number of fields: 20 fields give 64 slots. So there are always empty slots, and
// a lookup for an unknown name ends at one. If two fields share a name, the earlier one is found,
// as it was placed first on the same probe path.
void DbfTable::index_fields() {
    // The cached answers refer to the previous field list and would give wrong indexes.
    name_hits_ = {};
    std::size_t n = 16;
    while (n < fields_.size() * 2) n *= 2;
    slots_.assign(n, -1);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        std::size_t h = name_hash(fields_[i].name) & (n - 1);
        while (slots_[h] >= 0) h = (h + 1) & (n - 1);
        slots_[h] = static_cast<std::int16_t>(i);
    }
}

// Takes the complete file contents. The image is cut to the last record, which drops the end
// marker if there is one, and the header is removed, since header_ already holds it.
DbfTable DbfTable::parse(std::string file_name, std::string image) {
    DbfTable t;
    t.file_name_ = std::move(file_name);
    t.parse_header(image, image.size());
    image.resize(t.image_size());
    image.erase(0, t.header_len_);
    t.owned_ = std::move(image);
    return t;
}

// Opens the table by mapping if the caller allows it and the file is large enough, else by reading
// it into memory. If no mapping can be made, the code falls through to the read.
DbfTable DbfTable::load(const std::filesystem::path& path, bool map) {
    const std::string name = path.filename().string();
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // The size is checked before any memory is taken for the file: a file
    // beyond what a dBASE table can be is damaged or not a table.
    if (!ec && size > kMaxTableBytes)
        throw DbfError("A(z) " + name + " tábla túl nagy (" + std::to_string(size) +
                       " bájt; egy dBASE tábla legfeljebb 2 GB lehet), ezért nem nyitható meg. A fájl valószínűleg "
                       "sérült: " + display_path(path));
    try {
        if (map && !ec && size >= kMapThreshold) {
            if (auto m = FileMapping::map(path)) {
                DbfTable t;
                t.file_name_ = name;
                t.parse_header(std::string_view(m->data(), m->size()), m->size());
                // The mapping is handed over only after the header was accepted. Nothing in the
                // table points into `m` by then, as header_ and the field names are copies.
                t.map_ = std::move(m);
                return t;
            }
        }
        return parse(name, read_file(path));
    } catch (const std::bad_alloc&) {
        throw DbfError("A(z) " + name + " tábla (" + std::to_string(size) +
                       " bájt) nem fér el a memóriában, ezért nem nyitható meg: " + display_path(path));
    } catch (const std::length_error&) {
        throw DbfError("A(z) " + name + " tábla (" + std::to_string(size) +
                       " bájt) nem fér el a memóriában, ezért nem nyitható meg: " + display_path(path));
    }
}

// Reads in two steps: the fixed part first, because it tells the header length, then the rest.
// Each time the string is cut to what was really read, so that parse_header refuses a short file
// instead of parsing the zero bytes left by resize().
std::vector<FieldDef> DbfTable::peek_fields(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw IoError("A fájl nem olvasható: " + display_path(path));
    std::string head(kHeaderSize, '\0');
    in.read(head.data(), kHeaderSize);
    head.resize(static_cast<std::size_t>(in.gcount()));
    if (head.size() == kHeaderSize) {
        const std::size_t header_len = get_u16(head, 8);
        if (header_len > kHeaderSize) {
            head.resize(header_len);
            in.read(head.data() + kHeaderSize, static_cast<std::streamsize>(header_len - kHeaderSize));
            head.resize(kHeaderSize + static_cast<std::size_t>(in.gcount()));
        }
    }
    // The records are not read, but the header must agree with the file's
    // size as a full read would require.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw IoError("A fájl nem olvasható: " + display_path(path));
    DbfTable t;
    t.file_name_ = path.filename().string();
    t.parse_header(head, size);
    return std::move(t.fields_);
}

// Builds the header of a table without records: the count stays zero and no end marker follows,
// which parse() accepts. The caller answers for the sizes, as nothing is checked: header and
// record length are stored in 16 bits.
std::string DbfTable::empty_image(const std::vector<FieldSpec>& fields) {
    std::string img(kHeaderSize + kDescriptorSize * fields.size() + 1, '\0');
    img[0] = 0x03;
    int record_len = 1;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const FieldSpec& f = fields[i];
        char* d = img.data() + kHeaderSize + i * kDescriptorSize;
        // Ten characters at most, so that the eleventh byte of the name stays NUL. Longer names
        // that agree in their first ten characters become the same.
        const std::string name = ascii_upper(f.name).substr(0, 10);
        std::memcpy(d, name.data(), name.size());
        d[11] = static_cast<char>(f.type);
        d[16] = static_cast<char>(f.length & 0xFF);
        // The inverse of what parse_header does with long text fields: 300 is stored as 44 in the
        // length byte and 1 here.
        d[17] = static_cast<char>(f.type == FieldType::Character ? (f.length >> 8) : f.decimals);
        record_len += f.length;
    }
    img[img.size() - 1] = kTerminator;
    put_u16(img, 8, static_cast<std::uint16_t>(img.size()));
    put_u16(img, 10, static_cast<std::uint16_t>(record_len));
    img[29] = 0x22;
    return img;
}

// Returns the position of the field or -1. Before hashing the name it looks in name_hits_, keyed
// by the address of the characters, as loops tend to ask with the same literals again and again.
// Although the method is const, it writes to that cache.
int DbfTable::field_index(std::string_view name) const {
    NameHit* hit = nullptr;
    // Longer names could not be stored for comparison, so they skip the cache and go straight to
    // the slots.
    if (name.size() <= sizeof(NameHit::name)) {
        // The address mixed well (the names of a layout lie at a fixed
        // stride, which a mask or a single multiplication folds onto a few
        // slots), then a few neighbouring slots, so that two names rarely push
        // each other out while a loop reads a wide table's every field.
        std::uint64_t at = reinterpret_cast<std::uintptr_t>(name.data()) >> 3;
        at ^= at >> 33;
        at *= 0xff51afd7ed558ccdull;
        at ^= at >> 33;
        // The mask works only because the size of name_hits_ is a power of two.
        const std::size_t home = at & (name_hits_.size() - 1);
        for (std::size_t k = 0; k < kNameHitProbes; ++k) {
            NameHit& h = name_hits_[(home + k) & (name_hits_.size() - 1)];
            if (h.at == name.data()) {
                // The same address is not proof enough: a buffer may have been filled with another
                // name since. The stored characters are therefore compared as well, byte for byte,
                // so another spelling in the same place counts as a miss.
                if (h.len == name.size() && std::memcmp(h.name, name.data(), name.size()) == 0) return h.index;
                hit = &h;  // the same place now holds another name
                break;
            }
            // Remembers the first free entry but keeps searching, as the address may still be
            // found in a later one.
            if (!hit && !h.at) hit = &h;
        }
        // All probed entries belong to other addresses, so the one at home is given up.
        if (!hit) hit = &name_hits_[home];
    }
    int found = -1;
    const std::size_t mask = slots_.size() - 1;
    // Starts at the hashed slot and goes on to the next until an empty one. The names are compared
    // because different names can share a slot or lie on the same path.
    for (std::size_t h = name_hash(name) & mask; slots_[h] >= 0; h = (h + 1) & mask)
        if (iequals_ascii(fields_[static_cast<std::size_t>(slots_[h])].name, name)) {
            found = slots_[h];
            break;
        }
    // A miss is stored too, as -1, so repeated questions about an absent field are just as quick.
    if (hit) {
        hit->at = name.data();
        hit->len = static_cast<std::uint8_t>(name.size());
        std::memcpy(hit->name, name.data(), name.size());
        hit->index = static_cast<std::int16_t>(found);
    }
    return found;
}

const FieldDef& DbfTable::field(std::string_view name) const {
    const int i = field_index(name);
    if (i < 0) throw DbfError("A(z) " + file_name_ + " táblában nincs „" + std::string(name) + "” mező.");
    return fields_[static_cast<std::size_t>(i)];
}

// A wrong record number is an error of the calling code, not of the file, hence std::out_of_range
// in place of DbfError.
void DbfTable::check_record(std::size_t rec) const {
    if (rec >= count_)
        throw std::out_of_range("record " + std::to_string(rec) + " of " + file_name_ + " does not exist");
}

const FieldDef& DbfTable::field_at(std::size_t rec, std::string_view name) const {
    check_record(rec);
    return field(name);
}

// A view straight into the record, padding included, without a range check; callers check first.
// It must not be kept across append(), zap() or pack(), which may move or free the bytes.
std::string_view DbfTable::raw(std::size_t rec, const FieldDef& f) const {
    return std::string_view(rec_ptr(rec) + f.offset, static_cast<std::size_t>(f.length));
}

bool DbfTable::is_deleted(std::size_t rec) const {
    check_record(rec);
    return *rec_ptr(rec) == '*';
}

// Indexes of the records not marked deleted, in file order.
std::vector<std::uint32_t> DbfTable::live() const {
    std::vector<std::uint32_t> out;
    out.reserve(count_);
    for (std::size_t r = 0; r < count_; ++r)
        if (*rec_ptr(r) != '*') out.push_back(static_cast<std::uint32_t>(r));
    return out;
}

std::size_t DbfTable::deleted_count() const {
    std::size_t n = 0;
    for (std::size_t r = 0; r < count_; ++r) n += *rec_ptr(r) == '*';
    return n;
}

std::string DbfTable::raw_text(std::size_t rec, std::string_view name) const {
    const FieldDef& f = field_at(rec, name);
    return cp1250_to_utf8(raw(rec, f));
}

std::string DbfTable::text(std::size_t rec, std::string_view name) const {
    return text(rec, field_at(rec, name));
}

// Cuts only the padding on the right, so leading spaces stay; raw_text keeps the padding too. `f`
// must be a field of this table, as its offset is applied without checking.
std::string DbfTable::text(std::size_t rec, const FieldDef& f) const {
    check_record(rec);
    return cp1250_to_utf8(rtrim_blanks(raw(rec, f)));
}

namespace {
// Besides the control range, these are byte values that code page 1250 assigns no character to.
bool control_byte(unsigned char b) {
    return b < 0x20 || b == 0x7F || b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98;
}
// Padding NULs at the end must not count as control characters; a NUL between letters still does.
std::string_view unpadded(std::string_view r) {
    while (!r.empty() && (r.back() == ' ' || r.back() == '\0')) r.remove_suffix(1);
    return r;
}
}  // namespace

// The lower-case names returned here are what control_char_message expects, for the same record.
std::vector<std::string> DbfTable::control_char_fields(std::size_t rec) const {
    check_record(rec);
    std::vector<std::string> out;
    for (const auto& f : fields_) {
        if (f.type != FieldType::Character) continue;
        const std::string_view r = unpadded(raw(rec, f));
        if (std::any_of(r.begin(), r.end(), [](char c) { return control_byte(static_cast<unsigned char>(c)); }))
            out.push_back(ascii_lower(f.name));
    }
    return out;
}

// Lists all the names but quotes just one byte, the first found in the first field. Each name must
// have come from control_char_fields with the record unchanged since: the result of find_if is
// dereferenced without comparing it with the end.
std::string DbfTable::control_char_message(std::size_t rec, const std::vector<std::string>& names) const {
    std::string mezok, bajt;
    for (const auto& n : names) {
        mezok += (mezok.empty() ? "„" : ", „") + n + "”";
        if (bajt.empty()) {
            const std::string_view r = unpadded(raw(rec, field(n)));
            const auto c = std::find_if(r.begin(), r.end(), [](char ch) { return control_byte(static_cast<unsigned char>(ch)); });
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(*c));
            bajt = hex;
        }
    }
    return "A(z) " + file_name_ + " " + std::to_string(rec + 1) + ". rekordjának " + mezok +
           (names.size() > 1 ? " mezőiben" : " mezőjében") + " vezérlőkarakter áll (" + bajt +
           " bájt: sortörés, tabulátor vagy a 1250-es kódlapban nem létező karakter), amit más program írt oda.";
}

// Tells a blank field (nullopt) from a zero. Text that is no number is reported as damage, with
// the record counted from 1 in the message.
std::optional<double> DbfTable::parse_numeric(std::size_t rec, const FieldDef& f) const {
    const std::string_view r = raw(rec, f);
    if (all_blank(r)) return std::nullopt;
    auto v = parse_number(r);
    if (!v)
        damaged("a(z) " + std::to_string(rec + 1) + ". rekord „" + cp1250_to_utf8(f.name) + "” mezője nem szám („" +
                cp1250_to_utf8(trim(r)) + "”).");
    return v;
}

double DbfTable::number(std::size_t rec, std::string_view name) const {
    return number(rec, field_at(rec, name));
}

double DbfTable::number(std::size_t rec, const FieldDef& f) const {
    check_record(rec);
    // In a text field anything may stand, so contents that are not a number give 0 instead of an
    // error. In a numeric field the same contents would throw.
    if (f.type == FieldType::Character) return number_or_zero(cp1250_to_utf8(raw(rec, f)));
    if (f.type != FieldType::Numeric && f.type != FieldType::Float)
        throw DbfError("A(z) " + file_name_ + " tábla „" + cp1250_to_utf8(f.name) + "” mezője nem szám típusú.");
    return parse_numeric(rec, f).value_or(0.0);
}

bool DbfTable::is_blank(std::size_t rec, std::string_view name) const {
    const FieldDef& f = field_at(rec, name);
    return all_blank(raw(rec, f));
}

std::optional<Date> DbfTable::date(std::size_t rec, std::string_view name) const {
    return date(rec, field_at(rec, name));
}

std::optional<Date> DbfTable::date(std::size_t rec, const FieldDef& f) const {
    check_record(rec);
    const std::string_view r = raw(rec, f);
    if (all_blank(r)) return std::nullopt;
    auto d = parse_dbase_date(r);
    // Eight zeros are taken as an empty date, as are blanks; anything else that is no date means
    // damage.
    if (!d && trim(r) != "00000000")
        damaged("a(z) " + std::to_string(rec + 1) + ". rekord „" + cp1250_to_utf8(f.name) + "” mezője nem dátum („" +
                cp1250_to_utf8(trim(r)) + "”).");
    return d;
}

// Looks at the first byte only. Whatever is not listed is false, a blank included, so a caller who
// must tell unset from false needs is_blank or as_text.
bool DbfTable::logical(std::size_t rec, std::string_view name) const {
    const FieldDef& f = field_at(rec, name);
    const char c = raw(rec, f)[0];
    return c == 'T' || c == 't' || c == 'Y' || c == 'y' || c == 'I' || c == 'i';
}

std::string DbfTable::as_text(std::size_t rec, const FieldDef& f) const {
    switch (f.type) {
        case FieldType::Date: {
            auto d = date(rec, f);
            return d ? d->display() : std::string();
        }
        case FieldType::Logical:
            return trim(raw(rec, f)).empty() ? std::string() : (logical(rec, f.name) ? "T" : "F");
        case FieldType::Numeric:
        case FieldType::Float:
            // The conversion is done for its check alone. The stored characters are returned, so
            // 12.50 stays 12.50 and does not lose its last digit.
            return parse_numeric(rec, f) ? trim(raw(rec, f)) : std::string();
        case FieldType::Character:
            break;
    }
    return cp1250_to_utf8(rtrim_blanks(raw(rec, f)));
}

// Must be called before a record is written, and touch() after it. Inside a savepoint the old
// record is saved the first time only; a second copy would hold bytes already changed, and
// rollback, which runs through the list from the front, would end with those.
char* DbfTable::change(std::size_t rec) {
    char* p = rec_ptr(rec);
    if (sp_ && rec < sp_->count &&
        std::none_of(sp_->saved.begin(), sp_->saved.end(), [&](const auto& s) { return s.first == rec; }))
        sp_->saved.emplace_back(static_cast<std::uint32_t>(rec), std::string(p, record_len_));
    return p;
}

// Savepoints do not nest: a second call replaces the first and takes the present state as the one
// to return to. The object is reused, so the list keeps its memory from one round to the next.
void DbfTable::begin_savepoint() {
    // Taken once per employee of a month run: nothing is copied until it
    // changes.
    if (!sp_) sp_ = std::make_unique<Savepoint>();
    sp_->count = count_;
    sp_->dirty_size = dirty_records_.size();
    sp_->low_water = low_water_;
    sp_->header.reset();
    sp_->header_dirty = header_dirty_;
    sp_->saved.clear();
}

// To be called before a byte of header_ changes. append() and zap() need not: they set
// header_dirty_ but leave header_ alone, as the count is put in only when saving.
void DbfTable::change_header() {
    if (sp_ && !sp_->header) sp_->header = header_;
}

// Returns to the state at begin_savepoint() and leaves the savepoint open, so work can go on and
// be rolled back again.
void DbfTable::rollback_to_savepoint() {
    if (!sp_) return;
    // The saved records all lie below sp_->count, so they are still in place whatever was
    // appended.
    for (const auto& [rec, bytes] : sp_->saved) std::memcpy(rec_ptr(rec), bytes.data(), record_len_);
    sp_->saved.clear();
    if (count_ > sp_->count) {
        count_ = sp_->count;
        // tail_ holds only what lies beyond the base run: with 100 base records and a return to
        // 103, three records remain in it.
        tail_.resize(count_ > base_count_ ? (count_ - base_count_) * record_len_ : 0);
    }
    dirty_records_.resize(sp_->dirty_size);
    low_water_ = sp_->low_water;
    if (sp_->header) header_ = *sp_->header;
    sp_->header.reset();
    header_dirty_ = sp_->header_dirty;
    // The version goes up and never back. If it returned to the old number, later changes would
    // reuse numbers under which ordered() may have cached the state now undone.
    ++version_;
}

// Keeps the changes and merely drops the means of undoing them.
void DbfTable::end_savepoint() { sp_.reset(); }

void DbfTable::touch(std::size_t rec) {
    // Records from low_water_ on are written as part of the tail anyway. A record changed twice is
    // listed twice; patch() removes the duplicates.
    if (rec < low_water_) dirty_records_.push_back(static_cast<std::uint32_t>(rec));
    ++version_;
}

// `bytes` must hold at least f.length characters, because exactly that many are copied.
void DbfTable::put(std::size_t rec, const FieldDef& f, const std::string& bytes) {
    std::memcpy(change(rec) + f.offset, bytes.data(), static_cast<std::size_t>(f.length));
    touch(rec);
}

void DbfTable::set_text(std::size_t rec, std::string_view name, std::string_view utf8) {
    set_text(rec, field_at(rec, name), utf8);
}

// Everything that can fail comes before change(), so a refused value leaves the record as it was.
// A field of another type goes to set_from_text, which comes back here only for text fields, so
// the two do not call each other endlessly.
void DbfTable::set_text(std::size_t rec, const FieldDef& f, std::string_view utf8) {
    check_record(rec);
    if (f.type != FieldType::Character) {
        set_from_text(rec, f.name, utf8);
        return;
    }
    std::string bytes;
    try {
        bytes = utf8_to_cp1250(utf8);
    } catch (const EncodingError& e) {
        throw FieldValueError("A(z) „" + ascii_lower(f.name) + "” mező: " + e.what());
    }
    // The length is counted in code page bytes, one per character, and not in UTF-8 bytes.
    // Trailing blanks do not count, as the field is padded with them anyway.
    const std::size_t len = rtrim_blanks(bytes).size();
    if (len > static_cast<std::size_t>(f.length))
        throw FieldValueError("A(z) „" + ascii_lower(f.name) + "” mező legfeljebb " + std::to_string(f.length) +
                              " karakter lehet (" + std::to_string(char_count(utf8)) + " karaktert kapott).");
    char* dst = change(rec) + f.offset;
    std::memcpy(dst, bytes.data(), len);
    std::memset(dst + len, ' ', static_cast<std::size_t>(f.length) - len);
    touch(rec);
}

void DbfTable::set_number(std::size_t rec, std::string_view name, double value) {
    set_number(rec, field_at(rec, name), value);
}

// Numbers are aligned to the right: a result of 5 characters in a field of 8 gets 3 spaces in
// front. What does not fit is refused, never cut off, and the record then stays unchanged.
void DbfTable::set_number(std::size_t rec, const FieldDef& f, double value) {
    check_record(rec);
    if (f.type == FieldType::Character) {
        // A text field has no decimals of its own, so a whole number is written without any and
        // others with two.
        set_text(rec, f, format_fixed(value, value == std::floor(value) ? 0 : 2));
        return;
    }
    if (f.type != FieldType::Numeric && f.type != FieldType::Float)
        throw FieldValueError("A(z) „" + ascii_lower(f.name) + "” mező nem szám típusú.");
    if (!std::isfinite(value)) throw FieldValueError("A(z) „" + ascii_lower(f.name) + "” mező értéke nem szám.");
    // A field is at most 255 characters wide: what does not fit 256 does not
    // fit the field either (fixed_chars then writes nothing).
    char buf[256];
    const std::string_view s(buf, fixed_chars(buf, sizeof buf, value, f.decimals));
    if (s.empty() || s.size() > static_cast<std::size_t>(f.length))
        throw FieldValueError("A(z) „" + ascii_lower(f.name) + "” mezőbe a(z) " + number_as_typed(value) +
                              " érték nem fér el (legfeljebb " + number_limit(f.length, f.decimals) + ", " +
                              std::to_string(f.length) + " karakter).");
    char* dst = change(rec) + f.offset;
    const std::size_t pad = static_cast<std::size_t>(f.length) - s.size();
    std::memset(dst, ' ', pad);
    std::memcpy(dst + pad, s.data(), s.size());
    touch(rec);
}

void DbfTable::set_blank(std::size_t rec, std::string_view name) {
    const FieldDef& f = field_at(rec, name);
    put(rec, f, std::string(static_cast<std::size_t>(f.length), ' '));
}

void DbfTable::set_date(std::size_t rec, std::string_view name, std::optional<Date> value) {
    const FieldDef& f = field_at(rec, name);
    if (f.type != FieldType::Date) throw FieldValueError("A(z) „" + ascii_lower(f.name) + "” mező nem dátum típusú.");
    if (!value) {
        set_blank(rec, name);
        return;
    }
    if (!value->valid() || value->year < 1 || value->year > 9999)
        throw FieldValueError("A(z) „" + ascii_lower(f.name) + "” mező: érvénytelen dátum.");
    std::string s = value->yyyymmdd();
    // put() copies f.length bytes, so the text is brought to exactly that length.
    s.resize(static_cast<std::size_t>(f.length), ' ');
    put(rec, f, s);
}

void DbfTable::set_logical(std::size_t rec, std::string_view name, bool value) {
    const FieldDef& f = field_at(rec, name);
    std::string s(static_cast<std::size_t>(f.length), ' ');
    s[0] = value ? 'T' : 'F';
    put(rec, f, s);
}

// Takes typed text and passes it to the setter for the field's type. Empty input blanks the field,
// so it does not turn into 0 or false.
void DbfTable::set_from_text(std::size_t rec, std::string_view name, std::string_view text) {
    const FieldDef& f = field_at(rec, name);
    const std::string t = trim(text);
    switch (f.type) {
        case FieldType::Character:
            set_text(rec, name, text);
            return;
        case FieldType::Numeric:
        case FieldType::Float:
            if (t.empty()) {
                set_blank(rec, name);
                return;
            }
            if (auto v = parse_number(t)) {
                set_number(rec, name, *v);
                return;
            }
            throw FieldValueError("A(z) „" + ascii_lower(f.name) + "” mező értéke nem szám: „" + t + "”.");
        case FieldType::Date:
            if (t.empty()) {
                set_date(rec, name, std::nullopt);
                return;
            }
            if (auto d = parse_date(t)) {
                set_date(rec, name, d);
                return;
            }
            throw FieldValueError("A(z) „" + ascii_lower(f.name) + "” mező értéke nem dátum: „" + t + "”.");
        case FieldType::Logical:
            if (t.empty()) {
                set_blank(rec, name);
                return;
            }
            // Any other text, even a mistyped one, is stored as F; logical fields raise no error
            // for their contents.
            set_logical(rec, name, t == "T" || t == "t" || t == "I" || t == "i" || t == "Y" || t == "y" || t == "1");
            return;
    }
}

// `records` is the total expected, not the number to add: with 100 records, reserve(130) makes
// room for 30 more. A smaller total does nothing.
void DbfTable::reserve(std::size_t records) {
    if (records > count_) tail_.reserve(tail_.size() + (records - count_) * record_len_);
}

// The new record is all spaces, which makes it live, with every field blank. It needs no touch():
// its index is not below low_water_, so it is saved with the tail.
std::size_t DbfTable::append() {
    tail_.append(record_len_, ' ');
    ++count_;
    header_dirty_ = true;
    ++version_;
    return count_ - 1;
}

// Only the mark changes and the fields keep their bytes, so a deleted record can be restored until
// pack() removes it.
void DbfTable::set_deleted(std::size_t rec, bool deleted) {
    check_record(rec);
    *change(rec) = deleted ? '*' : ' ';
    touch(rec);
}

// Refused inside a savepoint, as the base records it frees could not be brought back. low_water_
// drops to 0, so whatever is appended next is written from the first record on.
void DbfTable::zap() {
    if (sp_) throw std::logic_error("zap inside a savepoint of " + file_name_);
    tail_.clear();
    owned_.clear();
    map_.reset();
    base_count_ = 0;
    count_ = 0;
    low_water_ = 0;
    header_dirty_ = true;
    dirty_records_.clear();
    ++version_;
}

// Drops the records marked deleted and returns how many there were; with none, nothing changes.
// The records after a gap get new numbers, so record numbers held elsewhere are no longer valid.
std::size_t DbfTable::pack() {
    if (sp_) throw std::logic_error("pack inside a savepoint of " + file_name_);
    const std::size_t torolt = deleted_count();
    if (torolt == 0) return 0;
    std::string kept;
    kept.reserve((count_ - torolt) * record_len_);
    for (std::size_t r = 0; r < count_; ++r)
        if (*rec_ptr(r) != '*') kept.append(rec_ptr(r), record_len_);
    // The mapping may go only now, since the loop above still copied from it.
    map_.reset();
    owned_ = std::move(kept);
    tail_.clear();
    tail_.shrink_to_fit();
    base_count_ = count_ = count_ - torolt;
    low_water_ = 0;
    dirty_records_.clear();
    header_dirty_ = true;
    // Records have moved, so patch() gives out the whole file instead of single writes.
    rewrite_ = true;
    ++version_;
    return torolt;
}

// Builds a complete new image with the wider records and parses it, so the new table passes the
// same checks as a file just opened. If a field of that name exists, nothing happens, even when
// its type or length differs.
void DbfTable::add_field(const FieldSpec& spec) {
    if (has_field(spec.name)) return;
    if (sp_) throw std::logic_error("add_field inside a savepoint of " + file_name_);
    std::vector<FieldSpec> specs;
    for (const FieldDef& f : fields_) specs.push_back({f.name, f.type, f.length, f.decimals});
    specs.push_back({ascii_upper(spec.name), spec.type, spec.length, spec.decimals});
    std::string img = empty_image(specs);
    // Keep the header bytes the program cares about (version level, flags).
    img[0] = header_[0];
    img[28] = header_[28];
    img[29] = header_[29];
    const std::size_t new_header = img.size();
    // Padding some writers leave after the last field is dropped: the new
    // field follows the fields themselves.
    const std::size_t used = static_cast<std::size_t>(fields_.back().offset + fields_.back().length);
    const std::size_t new_len = used + static_cast<std::size_t>(spec.length);
    img.reserve(new_header + count_ * new_len);
    for (std::size_t r = 0; r < count_; ++r) {
        img.append(rec_ptr(r), used);
        img.append(static_cast<std::size_t>(spec.length), ' ');
    }
    put_u32(img, 4, static_cast<std::uint32_t>(count_));
    // empty_image counts the same length itself; here it is set from the length really used for
    // the records.
    put_u16(img, 10, static_cast<std::uint16_t>(new_len));
    *this = parse(file_name_, img + kEndMarker);
    rewrite_ = true;
    ++version_;
}

// Finds the first live record matching all keys by going through the table from the start. The
// keys are converted once beforehand, so each record costs only comparisons. An empty key list
// matches the first live record.
std::optional<std::size_t> DbfTable::locate(const std::vector<Key>& keys) const {
    struct Prepared {
        const FieldDef* f;
        std::string bytes;  // text: cp1250, trimmed on the right
        double number;
        bool is_text;
    };
    std::vector<Prepared> prep;
    for (const Key& k : keys) {
        const FieldDef& f = field(k.field);
        Prepared p{&f, {}, 0.0, std::holds_alternative<std::string>(k.value)};
        if (p.is_text) {
            // Text that code page 1250 cannot express cannot stand in any record, so the answer is
            // known without a search.
            if (!fits_cp1250(std::get<std::string>(k.value))) return std::nullopt;
            p.bytes = std::string(rtrim_blanks(utf8_to_cp1250(std::get<std::string>(k.value))));
        } else {
            p.number = std::get<double>(k.value);
        }
        prep.push_back(std::move(p));
    }
    for (std::size_t r = 0; r < count_; ++r) {
        if (*rec_ptr(r) == '*') continue;
        bool ok = true;
        for (const Prepared& p : prep) {
            if (p.is_text) {
                const std::string_view v = raw(r, *p.f);
                // Upper and lower case differ here, unlike in ordered(). The stored text must
                // begin with the key and hold only padding after it, so a key "AB" does not match
                // "ABC".
                if (v.substr(0, p.bytes.size()) != p.bytes) { ok = false; break; }
                for (std::size_t i = p.bytes.size(); i < v.size(); ++i)
                    if (v[i] != ' ' && v[i] != '\0') { ok = false; break; }
                // The break inside the loop above leaves only that loop; this one leaves the loop
                // over the keys.
                if (!ok) break;
            } else {
                // Numbers must be exactly equal. A blank field counts as 0 and so matches a key of
                // 0.
                const double v = (p.f->type == FieldType::Character) ? number_or_zero(cp1250_to_utf8(raw(r, *p.f)))
                                                                      : parse_numeric(r, *p.f).value_or(0.0);
                if (v != p.number) { ok = false; break; }
            }
        }
        if (ok) return r;
    }
    return std::nullopt;
}

// The live records sorted by one field, cached per field until version_ changes. The reference
// points into the cache, where a later call may replace the entry, so it should not be held across
// changes to the table.
const std::vector<std::uint32_t>& DbfTable::ordered(std::string_view name) const {
    const FieldDef& f = field(name);
    for (auto& c : orders_)
        if (iequals_ascii(c.field, f.name) && c.version == version_) return c.order;
    std::vector<std::uint32_t> recs = live();
    if (f.type == FieldType::Numeric || f.type == FieldType::Float) {
        // Indexed by record number and therefore sized for all records, though only the live ones
        // are filled. Converting beforehand avoids parsing a number at each comparison.
        std::vector<double> v(count_, 0.0);
        for (auto r : recs) v[r] = parse_numeric(r, f).value_or(0.0);
        std::stable_sort(recs.begin(), recs.end(), [&](auto a, auto b) { return v[a] < v[b]; });
    } else {
        std::vector<std::u16string> k(count_);
        for (auto r : recs) k[r] = collation_key(raw(r, f));
        std::stable_sort(recs.begin(), recs.end(), [&](auto a, auto b) {
            if (k[a] != k[b]) return k[a] < k[b];
            // Names whose weights are equal, such as Adam and Ádám, are put in a fixed order by
            // their bytes, where A (0x41) comes before Á (0xC1). Identical fields stay in record
            // order because the sort is stable.
            return raw(a, f) < raw(b, f);
        });
    }
    // An entry for this field can only be outdated here and makes way for the new one, so there is
    // at most one per field.
    orders_.erase(std::remove_if(orders_.begin(), orders_.end(),
                                 [&](const OrderCache& c) { return iequals_ascii(c.field, f.name); }),
                  orders_.end());
    orders_.push_back({f.name, version_, std::move(recs)});
    return orders_.back().order;
}

std::uint8_t DbfTable::production_index_flag() const { return static_cast<std::uint8_t>(header_[28]); }
void DbfTable::set_production_index_flag(std::uint8_t v) {
    // Setting the same value leaves the table clean, so no needless save follows. version_ is not
    // raised either, as the records and their orders are untouched.
    if (production_index_flag() == v) return;
    change_header();
    header_[28] = static_cast<char>(v);
    header_dirty_ = true;
}
std::uint8_t DbfTable::language_driver() const { return static_cast<std::uint8_t>(header_[29]); }
void DbfTable::set_language_driver(std::uint8_t v) {
    if (language_driver() == v) return;
    change_header();
    header_[29] = static_cast<char>(v);
    header_dirty_ = true;
}

namespace {

// Whether a stored number is plainly well formed by its characters alone:
// blanks, an optional sign, digits with at most one point, blanks. Such a
// field always converts, so it need not be converted to be checked; any
// other form (an exponent, garbage) goes to the full conversion, which
// accepts it or names the damage.
bool plain_number(std::string_view v) {
    std::size_t i = 0;
    const std::size_t n = v.size();
    while (i < n && static_cast<unsigned char>(v[i]) <= ' ') ++i;
    if (i == n) return true;  // blank
    if (v[i] == '-' || v[i] == '+') ++i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char c = v[i];
        if (c >= '0' && c <= '9') ++digits;
        else if (c == '.' && !point) point = true;
        else break;
    }
    while (i < n && static_cast<unsigned char>(v[i]) <= ' ') ++i;
    return i == n && digits > 0;
}

#if defined(__SSE2__) || defined(_M_X64)
// The same test for a field of up to 32 bytes with 32 readable bytes at
// `p`: each byte is classed sixteen at a time, and the shape is then read
// off the bit masks (bit i for byte i).
struct ByteClasses {
    std::uint32_t blank, digit, point, sign;
};

// SSE2 has no unsigned byte comparison, so max(x, limit) == limit stands for x <= limit. For
// digits '0' is subtracted first: characters below it wrap round to large values, a point becoming
// 0xFE, and fall outside 0 to 9.
inline ByteClasses classes16(__m128i x) {
    const __m128i sp = _mm_set1_epi8(' ');
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i d = _mm_sub_epi8(x, _mm_set1_epi8('0'));
    return {static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(x, sp), sp))),
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(d, nine), nine))),
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8('.')))),
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('-')),
                                                                      _mm_cmpeq_epi8(x, _mm_set1_epi8('+')))))};
}

// Reads 16 bytes, or 32 if n is above 16, even where the field is shorter; the surplus is masked
// off. For " -12.50" (n = 7) filled is 0x7E, first 1 and last 6. The sign sits on bit 1, the first
// filled byte, the point gives 0x10 and the digits 0x6C, so the number is well formed.
bool plain_number_wide(const char* p, std::size_t n) {
    ByteClasses c = classes16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    if (n > 16) {
        const ByteClasses h = classes16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)));
        c = {c.blank | h.blank << 16, c.digit | h.digit << 16, c.point | h.point << 16, c.sign | h.sign << 16};
    }
    // Shifting a 32-bit value by 32 is undefined, so the full width has its own case; the same
    // holds for last == 31 below.
    const std::uint32_t all = n >= 32 ? ~0u : (1u << n) - 1;
    const std::uint32_t filled = ~c.blank & all;
    if (filled == 0) return true;  // blank
    // Valid only because filled is not zero here.
    const int first = std::countr_zero(filled);
    const int last = 31 - std::countl_zero(filled);
    const std::uint32_t span = (last == 31 ? ~0u : (1u << (last + 1)) - 1) & ~((1u << first) - 1);
    // Between the first and the last filled byte nothing but digits, a point
    // and a sign (so no blank); the sign only first; at most one point; at
    // least one digit.
    const std::uint32_t points = c.point & span;
    return ((c.digit | c.point | c.sign) & span) == span && (c.sign & span & ~(1u << first)) == 0 &&
           (points & (points - 1)) == 0 && (c.digit & span) != 0;
}
#endif

}  // namespace

// Throws at the first stored number or date that cannot be converted, and checks deleted records
// too. Text and logical fields are not looked at.
void DbfTable::validate() const {
    // Record by record, the way the bytes lie, and each numeric field by its
    // characters: opening checks every stored number of every table.
    std::vector<const FieldDef*> numbers, dates;
    for (const FieldDef& f : fields_) {
        if (f.type == FieldType::Numeric || f.type == FieldType::Float) numbers.push_back(&f);
        else if (f.type == FieldType::Date) dates.push_back(&f);
    }
    // The records lie in two runs (those read from the file and those added
    // since); a field is classed in one go where 32 bytes of its run follow.
    for (std::size_t r = 0; r < count_; ++r) {
        const char* p = rec_ptr(r);
        [[maybe_unused]] const char* run_end =
            r < base_count_ ? base_data() + base_count_ * record_len_ : tail_.data() + tail_.size();
        for (const FieldDef* f : numbers) {
            const char* v = p + f->offset;
            const auto n = static_cast<std::size_t>(f->length);
#if defined(__SSE2__) || defined(_M_X64)
            // Near the end of a run there may be fewer than 32 bytes left, and a wide load would
            // read past it; such fields take the scalar check below.
            if (n <= 32 && run_end - v >= 32) {
                if (!plain_number_wide(v, n)) (void)parse_numeric(r, *f);
                continue;
            }
#endif
            if (!plain_number(std::string_view(v, n))) (void)parse_numeric(r, *f);
        }
        for (const FieldDef* f : dates) (void)date(r, *f);
    }
}

// The last condition covers a table emptied and filled again to its old size, where the counts
// alone would agree.
bool DbfTable::dirty() const {
    return rewrite_ || header_dirty_ || !dirty_records_.empty() || count_ != disk_count_ ||
           low_water_ < disk_count_;
}

namespace {
// Returns only the fixed 32 bytes, with the date and the true count put in. The year is stored as
// years since 1900 in one byte: 2024 becomes 124.
std::string stamped_header(const std::string& image, const Date& today, std::size_t count) {
    std::string header = image.substr(0, kHeaderSize);
    header[1] = static_cast<char>(std::clamp(today.year - 1900, 0, 255));
    header[2] = static_cast<char>(today.month);
    header[3] = static_cast<char>(today.day);
    put_u32(header, 4, static_cast<std::uint32_t>(count));
    return header;
}
}  // namespace

// The file as four consecutive views, so a large table can be written without first copying it
// together. The views point into `header` and the table, so both must stay alive and unchanged
// while they are used. The marker is static for the same reason.
std::vector<std::string_view> DbfTable::file_pieces(const Date& today, std::string& header) const {
    header = stamped_header(header_, today, count_);
    header.append(header_, kHeaderSize, std::string::npos);
    static const char end_marker = kEndMarker;
    return {header, std::string_view(base_data(), base_count_ * record_len_), tail_, std::string_view(&end_marker, 1)};
}

std::string DbfTable::file_image(const Date& today) const {
    std::string header;
    std::string out;
    out.reserve(image_size() + 1);
    for (auto piece : file_pieces(today, header)) out.append(piece);
    return out;
}

// Unlike file_image, this takes the header as it is held, without a stamp, and adds no end marker.
std::string DbfTable::image() const {
    std::string out;
    out.reserve(image_size());
    out.append(header_);
    out.append(base_data(), base_count_ * record_len_);
    out.append(tail_);
    return out;
}

// Works out what has to be written to bring the file in line with the table and changes nothing
// here; the tracking is reset by mark_clean(). Without a rewrite there are up to three kinds of
// writes: the stamped header, the changed records in place, and the tail.
TablePatch DbfTable::patch(const Date& today) const {
    TablePatch p;
    const std::string header = stamped_header(header_, today, count_);
    if (rewrite_) {
        p.whole_file = true;
        p.whole = file_image(today);
        return p;
    }
    p.writes.push_back({0, header});
    std::vector<std::uint32_t> recs = dirty_records_;
    std::sort(recs.begin(), recs.end());
    recs.erase(std::unique(recs.begin(), recs.end()), recs.end());
    // Records below this stay where they are in the file. With 100 records on disk and 3 appended
    // it is 100, and records 100 to 102 form the tail; after zap() it is 0.
    const std::size_t kept = std::min(count_, low_water_);
    for (std::size_t i = 0; i < recs.size();) {
        // The list is sorted, so the first index beyond the limit ends the work; those records are
        // in the tail or gone.
        if (recs[i] >= kept) break;
        // Coalesce runs of neighbouring records into one write.
        std::size_t j = i + 1;
        while (j < recs.size() && recs[j] == recs[j - 1] + 1 && recs[j] < kept) ++j;
        std::string bytes;
        bytes.reserve((recs[j - 1] - recs[i] + 1) * record_len_);
        for (std::size_t k = i; k < j; ++k) bytes.append(rec_ptr(recs[k]), record_len_);
        p.writes.push_back({record_offset(recs[i]), std::move(bytes)});
        i = j;
    }
    // The marker has to move whenever the end of the table does, so it is written with the tail,
    // and the size is given so that a table grown shorter can be cut. If only records in place
    // changed, the end of the file is left alone.
    if (count_ != disk_count_ || low_water_ < disk_count_) {
        std::string tail;
        tail.reserve((count_ - kept) * record_len_ + 1);
        for (std::size_t r = kept; r < count_; ++r) tail.append(rec_ptr(r), record_len_);
        tail += kEndMarker;
        p.writes.push_back({record_offset(kept), std::move(tail)});
        p.size = image_size() + 1;
        // True only when records were added behind the old ones and none of the old tail is
        // replaced.
        p.appends = kept == disk_count_ && count_ > disk_count_;
    }
    return p;
}

// To be called once the writes of patch() are in the file; any earlier and a failed save would
// leave changes that no later patch() knows of. The size is worked out first, since it depends on
// counters reset below.
void DbfTable::mark_clean() {
    if (count_ != disk_count_ || low_water_ < disk_count_ || rewrite_) disk_size_ = image_size() + 1;
    disk_count_ = count_;
    low_water_ = count_;
    header_dirty_ = false;
    rewrite_ = false;
    dirty_records_.clear();
}

// Applies the same test as set_number to a numeric field, so a value can be checked before it is
// stored.
bool number_fits(int length, int decimals, double value) {
    if (!std::isfinite(value)) return false;
    char buf[256];
    const std::size_t n = fixed_chars(buf, sizeof buf, value, decimals);
    return n > 0 && n <= static_cast<std::size_t>(length);
}

// The largest number a field can show, used in messages: length 8 with 2 decimals leaves 8 - 3 = 5
// whole digits, hence 99999.99.
std::string number_limit(int length, int decimals) {
    const int whole = std::max(1, length - (decimals > 0 ? decimals + 1 : 0));
    std::string t(static_cast<std::size_t>(whole), '9');
    if (decimals > 0) t += "." + std::string(static_cast<std::size_t>(decimals), '9');
    return t;
}

std::string number_as_typed(double value) {
    if (!std::isfinite(value)) return format_fixed(value, 0);
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ec == std::errc() ? r.ptr : buf);
}

}  // namespace ber::store
