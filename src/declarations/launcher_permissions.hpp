#pragma once
// Whether a program set up to be started on the user's behalf (the tax
// authority's import launcher) is still the one the user installed: a file
// anybody may write, or one that belongs to another user (other than the
// system's administrator), could have been changed by someone else and
// would run with the user's rights and data.
#include <filesystem>
#include <string>

namespace ber::declarations {

// Empty when `program` may be started; otherwise why not, as the end of a
// Hungarian sentence ("mindenki számára írható", ...). A symbolic link is judged
// by the file it leads to, which is what runs.
std::string launcher_permission_problem(const std::filesystem::path& program);

}  // namespace ber::declarations
