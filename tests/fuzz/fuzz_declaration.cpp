// Fuzzes the readers of the declaration import files (`ber-cli declare
// check` hands them any file): whatever the bytes, a reader returns a
// document or refuses with ImportFormatError; and what it accepts the
// writer writes again into a file the reader takes back as the same
// document.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/messages.hpp"
#include "declarations/imp_import.hpp"
#include "declarations/xml_import.hpp"

using namespace ber;
using namespace ber::declarations;

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "fuzz_declaration: %s %s\n", what, detail.c_str());
    std::abort();
}

template <class Doc>
void round_trip(std::string_view bytes, Doc (*parse)(std::string_view), std::string (*write)(const Doc&),
                const char* kind) {
    Doc doc;
    try {
        doc = parse(bytes);
    } catch (const ImportFormatError&) {
        return;  // refused: fine
    }
    std::string again;
    try {
        again = write(doc);
    } catch (const Refusal& e) {
        fail(kind, std::string("accepted a value its writer refuses: ") + e.what());
    }
    try {
        if (!(parse(again) == doc)) fail(kind, "written again, reads back differently");
    } catch (const ImportFormatError& e) {
        fail(kind, std::string("its own output is refused: ") + e.what());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    round_trip<XmlImport>(bytes, &parse_xml_import, &xml_bytes, "xml:");
    round_trip<ImpFajl>(bytes, &parse_imp, &imp_bytes, "imp:");
    return 0;
}
