#pragma once

#include <filesystem>

namespace ber::store {

// Renames `from` to `to` unless something of that name exists. Returns 0
// when renamed, EEXIST when the name is taken (`from` stays), another errno
// value when the rename failed. The file system refuses in the same step
// where it can; else a hard link does; where neither is known (some shared
// folders), the name is looked at just before the rename.
int rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace ber::store
