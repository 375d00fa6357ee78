#pragma once
// Small helpers shared by the engine tests.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>

#include "common/messages.hpp"

namespace ber::test {

// The message of the refusal `f` ends in; "(no refusal)" when it ends well.
inline std::string refusal_of(const std::function<void()>& f) {
    try {
        f();
    } catch (const Refusal& e) {
        return e.what();
    }
    return "(no refusal)";
}

// A fresh directory under the system temp folder, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("ber-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Takes every write permission off a file or directory while it lives. The
// program treats such a file as read-only by itself, so this holds when the
// tests run as root too.
class ReadOnlyMark {
public:
    explicit ReadOnlyMark(std::filesystem::path p) : p_(std::move(p)), old_(std::filesystem::status(p_).permissions()) {
        using std::filesystem::perms;
        std::filesystem::permissions(p_, old_ & ~(perms::owner_write | perms::group_write | perms::others_write));
    }
    ~ReadOnlyMark() {
        std::error_code ec;
        std::filesystem::permissions(p_, old_, ec);
    }
    ReadOnlyMark(const ReadOnlyMark&) = delete;
    ReadOnlyMark& operator=(const ReadOnlyMark&) = delete;

private:
    std::filesystem::path p_;
    std::filesystem::perms old_;
};

// Every file of a directory with its content.
inline std::map<std::string, std::string> snapshot(const std::filesystem::path& dir) {
    std::map<std::string, std::string> m;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        m[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return m;
}

}  // namespace ber::test
