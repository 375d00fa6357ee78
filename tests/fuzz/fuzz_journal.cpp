// Fuzzes the journal decoder. Recovery reads whatever a crash (or a stranger)
// left in ber.jnl, so decode_journal must answer every byte string with either
// the entries or nullopt - never a crash, an exception or a huge allocation.
// The checksum would turn away nearly every mutated input at the door, so each
// input is also tried with its frame and checksum set right, which lets the
// fuzzer reach the entry parser itself.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "store/journal.hpp"

using namespace ber::store;

namespace {

// The journal's frame: magic, body, FNV-1a of everything before it, end magic.
constexpr char kMagic[] = "BERJNL01";
constexpr char kEndMagic[] = "BERJEND!";

std::uint64_t fnv1a(const std::string& s, std::size_t n) {
    std::uint64_t h = 1469598103934665603ULL;
    for (std::size_t i = 0; i < n; ++i) {
        h ^= static_cast<unsigned char>(s[i]);
        h *= 1099511628211ULL;
    }
    return h;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_journal: %s\n", what);
    std::abort();
}

void check(const std::string& bytes) {
    const auto entries = decode_journal(bytes);
    if (!entries) return;
    for (const auto& e : *entries) {
        const auto op = static_cast<int>(e.op);
        if (op < 1 || op > 4) fail("decoded an unknown operation");
        if (e.file.empty() || e.file.find('/') != std::string::npos || e.file.find('\\') != std::string::npos ||
            e.file == "." || e.file == "..")
            fail("decoded a file name outside the directory");
    }
    // A journal has one encoding: what was decoded encodes to the same bytes.
    if (encode_journal(*entries) != bytes) fail("decoded journal does not encode back to its bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    check(bytes);
    if (bytes.size() >= 32) {
        bytes.replace(0, 8, kMagic, 8);
        bytes.replace(bytes.size() - 8, 8, kEndMagic, 8);
        const std::size_t body = bytes.size() - 16;
        const std::uint64_t sum = fnv1a(bytes, body);
        for (int i = 0; i < 8; ++i) bytes[body + i] = static_cast<char>((sum >> (8 * i)) & 0xFF);
        check(bytes);
    }
    return 0;
}
