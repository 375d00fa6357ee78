#pragma once
// The folder of the previews shown in the PDF viewer. They carry names, tax
// ids and wages, so they never go into the working directory: each run of
// the program has a folder of its own under the user's runtime directory
// ($XDG_RUNTIME_DIR/ber) or, without one, the cache directory
// ($XDG_CACHE_HOME/ber, ~/.cache/ber), readable by the user alone (folders
// 0700, files 0600). The run holds a lock on its folder while it lives and
// removes it when it ends; a folder nobody holds is what a run that died
// left behind, and the next start removes it.
#include <filesystem>

namespace ber::reports {

class PrivatMappa {
public:
    // `alap`: the folder the runs' folders go into; made when missing, and
    // refused unless it is a real folder of this user (its permissions are
    // narrowed to 0700 when they are wider).
    explicit PrivatMappa(std::filesystem::path alap);
    ~PrivatMappa();  // removes this run's folder with everything in it
    PrivatMappa(const PrivatMappa&) = delete;
    PrivatMappa& operator=(const PrivatMappa&) = delete;

    // This run's folder, made and locked on first use. store::IoError
    // naming the folder when it cannot be made or is not the user's alone.
    const std::filesystem::path& mappa();
    // A new empty file "_<n>.pdf" in this run's folder, 0600, made here so
    // that no other file can take its name. A PDF written over it keeps
    // the permissions.
    std::filesystem::path uj_pdf();
    // Removes the folders of earlier runs that no running program holds.
    // Returns how many went.
    int regiek_torlese();

    const std::filesystem::path& alap() const { return alap_; }

private:
    std::filesystem::path alap_;
    std::filesystem::path mappa_;
    int zar_ = -1;  // the open folder, locked
};

// Where the runs' folders go: $XDG_RUNTIME_DIR/ber when that is set,
// otherwise $XDG_CACHE_HOME/ber, otherwise ~/.cache/ber.
std::filesystem::path privat_alap();

// The program's own, under privat_alap(); its folder goes when the program
// ends.
PrivatMappa& elonezet_mappa();

// A new preview file of the program's own folder (see uj_pdf).
std::filesystem::path elonezet_fajl();

}  // namespace ber::reports
