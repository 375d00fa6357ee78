#include "shell/run_marker.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ber::shell {

FutasJelzo::FutasJelzo(const std::filesystem::path& workdir) : path_(workdir / kFajlnev) {
    std::error_code ec;
    const bool volt = std::filesystem::exists(std::filesystem::symlink_status(path_, ec));
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        // No marker can be kept (a read-only working directory): judge by
        // what is there.
        indulas_ = volt ? Indulas::HibasKilepes : Indulas::Rendes;
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
        indulas_ = Indulas::MasikPeldanyFut;
        return;
    }
    indulas_ = volt ? Indulas::HibasKilepes : Indulas::Rendes;
    static constexpr char kStart[] = "start";
    if (::ftruncate(fd_, 0) == 0 && ::write(fd_, kStart, sizeof kStart - 1) < 0) {
        // The marker's content is not read; its presence is what counts.
    }
}

FutasJelzo::~FutasJelzo() {
    if (fd_ >= 0) ::close(fd_);
}

void FutasJelzo::rendes_kilepes() {
    if (fd_ < 0) return;
    std::error_code ec;
    std::filesystem::remove(path_, ec);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace ber::shell
