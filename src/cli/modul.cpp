// Loading ber-cli's module from beside the program. The only platform code of
// the command line: the program's own folder and the dynamic loader.
#include "cli/modul.hpp"

#include <mutex>
#include <set>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

#include "common/messages.hpp"

#ifndef BER_MODUL_FAJL
#error "BER_MODUL_FAJL names the module's file (set by the build)"
#endif

namespace ber::cli {

namespace fs = std::filesystem;

namespace {

// Not owned: the Modul given to modul_beepitve must live as long as commands can run. It is set
// without a lock, so it belongs before the first command.
const Modul* g_beepitett = nullptr;

// A static inside a function is built at its first use, so modul_parancs works even when called
// while other sources' globals are being set up.
std::mutex& nevek_zar() {
    static std::mutex m;
    return m;
}
std::set<std::string>& nevek() {
    static std::set<std::string> s;
    return s;
}

using Belepes = const Modul* (*)();
// Looked up by this exact text, so the module has to export the function unmangled.
constexpr const char* kBelepes = "ber_cli_modul";

#ifdef _WIN32

fs::path program_mappa() {
    std::wstring buf(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    // 0 means failure, and a full buffer means a cut path. Both give an empty path, which
    // betoltott() handles.
    if (n == 0 || n >= buf.size()) return {};
    buf.resize(n);
    return fs::path(buf).parent_path();
}

Belepes betolt(const fs::path& fajl, std::string& hiba) {
    HMODULE h = LoadLibraryW(fajl.wstring().c_str());
    if (!h) {
        // GetLastError must be read before another system call can overwrite it.
        hiba = "hibakód " + std::to_string(GetLastError());
        return nullptr;
    }
    const auto f = reinterpret_cast<Belepes>(reinterpret_cast<void*>(GetProcAddress(h, kBelepes)));
    if (!f) hiba = std::string("nincs benne ") + kBelepes;
    return f;
}

#else

fs::path program_mappa() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);  // Linux; elsewhere the library path decides
    return ec ? fs::path() : self.parent_path();
}

Belepes betolt(const fs::path& fajl, std::string& hiba) {
    // Never closed: Qt cannot be unloaded from a running process.
    void* h = ::dlopen(fajl.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        // dlerror may return null, and a std::string can't be built from that.
        const char* e = ::dlerror();
        hiba = e ? e : "ismeretlen hiba";
        return nullptr;
    }
    const auto f = reinterpret_cast<Belepes>(::dlsym(h, kBelepes));
    if (!f) hiba = std::string("nincs benne ") + kBelepes;
    return f;
}

#endif

const Modul& betoltott() {
    const fs::path mappa = program_mappa();
    // Without a known program folder the bare file name is used, and the system's loader searches
    // its own places.
    const fs::path fajl = mappa.empty() ? fs::path(BER_MODUL_FAJL) : mappa / BER_MODUL_FAJL;
    std::string hiba;
    const Belepes belepes = betolt(fajl, hiba);
    const Modul* m = belepes ? belepes() : nullptr;
    // Checked before a function pointer of the module is called, since those could have another
    // signature in another build.
    if (m && m->valtozat != kModulValtozat) hiba = "más változatú program modulja";
    if (!m || !hiba.empty())
        throw Refusal("A parancs modulja (nyomtatás, bevallások, karbantartás) nem tölthető be: " + fajl.string() +
                      " (" + hiba + "). A modul a ber-cli mellett kell legyen, ugyanabból a telepítésből.");
    return *m;
}

}  // namespace

void modul_beepitve(const Modul& m) { g_beepitett = &m; }

const Modul& modul() {
    if (g_beepitett) return *g_beepitett;
    // Initialised once, even with several threads. If loading throws, the static stays unset and
    // the next call tries again.
    static const Modul& m = betoltott();
    return m;
}

Handler modul_parancs(std::string nev) {
    {
        // The name is stored when the command table is built, not when the command runs. It is
        // copied into the set before the lambda takes it by move.
        std::lock_guard g(nevek_zar());
        nevek().insert(nev);
    }
    return [nev = std::move(nev)](const Args& a, Io& io) { return modul().parancs(nev, a, io); };
}

std::vector<std::string> modul_parancsnevek() {
    std::lock_guard g(nevek_zar());
    // A sorted copy without duplicates, made under the lock.
    return {nevek().begin(), nevek().end()};
}

}  // namespace ber::cli
