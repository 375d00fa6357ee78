// Fuzzes the journal decoder. Recovery reads whatever a crash (or a stranger)
// left in ber.jnl, so decode_journal must answer every byte string with either
// the entries or nullopt - never a crash, an exception or a huge allocation.
// The checksum would turn away nearly every mutated input at the door, so each
// input is also tried with its frame and checksum set right, which lets the
// fuzzer reach the entry parser itself.
//
// corpus/fuzz_journal/regress-journal-wrap-*.jnl: the last entry's name length
// straddles the end of the body, so its top byte is the checksum's first byte;
// with that byte 0xFF the position wrapped around, and the decoder read before
// its buffer (-oob) or went round the same entries forever (-loop). They were
// made by varying four data bytes of the first entry until the checksum's
// first byte came out 0xFF, so a new checksum needs new ones.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "store/journal.hpp"

using namespace ber::store;

namespace {

// The journal's frame: magic, body, checksum of everything before it, end
// magic. The checksum is the journal's own (journal_checksum).
constexpr char kMagic[] = "BERJNL01";
constexpr char kEndMagic[] = "BERJEND!";

void put_checksum(std::string& bytes) {
    const std::size_t body = bytes.size() - 16;
    const std::uint64_t sum = journal_checksum(bytes.data(), body);
    for (int i = 0; i < 8; ++i) bytes[body + i] = static_cast<char>((sum >> (8 * i)) & 0xFF);
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_journal: %s\n", what);
    std::abort();
}

bool plain_name(const std::string& n) {
    return !n.empty() && n.find('/') == std::string::npos && n.find('\\') == std::string::npos && n != "." &&
           n != "..";
}

void check(const std::string& bytes) {
    const auto entries = decode_journal(bytes);
    if (!entries) return;
    for (const auto& e : *entries) {
        if (!plain_name(e.file)) fail("decoded a file name outside the directory");
        if (e.op == JournalEntry::Op::Rename && !plain_name(e.bytes)) fail("decoded a rename from outside the directory");
    }
    // A journal has one encoding: what was decoded encodes to the same bytes.
    if (encode_journal(*entries) != bytes) fail("decoded journal does not encode back to its bytes");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string sample = encode_journal({{JournalEntry::Op::Write, "a.dbf", 3, "abcdefghij"}});
    const std::string encoded = sample;
    put_checksum(sample);
    if (sample != encoded) fail("the journal frame changed: update put_checksum() in fuzz_journal.cpp");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    check(bytes);
    if (bytes.size() >= 32) {
        bytes.replace(0, 8, kMagic, 8);
        bytes.replace(bytes.size() - 8, 8, kEndMagic, 8);
        put_checksum(bytes);
        check(bytes);
    }
    return 0;
}
