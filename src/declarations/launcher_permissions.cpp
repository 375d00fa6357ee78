#include "declarations/launcher_permissions.hpp"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ber::declarations {

std::string launcher_permission_problem(const std::filesystem::path& program) {
#ifdef _WIN32
    // The launcher's default places there are guarded by the system's own
    // access lists, which the file's attributes do not show.
    (void)program;
    return {};
#else
    struct stat st {};
    if (::stat(program.c_str(), &st) != 0) return {};  // a missing one is reported when it does not start
    if (st.st_mode & S_IWOTH) return "mindenki számára írható";
    if (st.st_uid != ::geteuid() && st.st_uid != 0) return "más felhasználó tulajdonában van";
    return {};
#endif
}

}  // namespace ber::declarations
