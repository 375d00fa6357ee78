#pragma once
// The working directory's marker "befejezes.txt": written at start and
// removed at an orderly exit, so that one found at the next start tells of
// an abnormal end. The running program keeps the marker locked, which tells
// a copy of the program that is still running from one that ended
// abnormally: only the latter is worth a warning.
#include <filesystem>

namespace ber::shell {

class FutasJelzo {
public:
    enum class Indulas {
        Rendes,           // the last run ended in order
        HibasKilepes,     // a marker was left behind: the last run ended abnormally
        MasikPeldanyFut,  // another copy of the program is running on this working directory
    };
    static constexpr const char* kFajlnev = "befejezes.txt";

    // Takes the marker of the working directory.
    explicit FutasJelzo(const std::filesystem::path& workdir);
    ~FutasJelzo();
    FutasJelzo(const FutasJelzo&) = delete;
    FutasJelzo& operator=(const FutasJelzo&) = delete;

    Indulas indulas() const { return indulas_; }
    // The orderly exit: the marker goes, when this copy holds it.
    void rendes_kilepes();

private:
    std::filesystem::path path_;
    int fd_ = -1;
    Indulas indulas_ = Indulas::Rendes;
};

}  // namespace ber::shell
