#include "platform/io/Files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/io/Resources.hpp"

namespace platform {

namespace fs = std::filesystem;

bool FileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

namespace {

// A temporary name of this write's own beside the file, so writers of one file never share
// (and clobber) a temporary.
fs::path TemporaryBeside(const fs::path& path) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device random;
    std::uint64_t bits = (static_cast<std::uint64_t>(random()) << 32) ^ random();
    std::string suffix = ".";
    for (int i = 0; i < 16; ++i, bits >>= 4) suffix += kHex[bits & 15];
    fs::path temp = path;
    temp += suffix + ".tmp";
    return temp;
}

// Writes the bytes to a new file and syncs them to the disk before it is closed; the reason when
// it fails (the file is then removed). An injected fault writes its share of the bytes, then fails.
std::string WriteSynced(const fs::path& temp, std::string_view bytes, const WriteFault* fault) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + temp.string() + ": " + std::strerror(errno);
    std::string why;
    std::size_t left = fault ? std::min(fault->failAfterBytes, bytes.size()) : bytes.size();
    const char* at = bytes.data();
    while (left > 0 && why.empty()) {
        const ssize_t n = ::write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = "write failed: " + temp.string() + ": " + std::strerror(n < 0 ? errno : ENOSPC);
            break;
        }
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    if (why.empty() && fault) why = "write failed: " + temp.string() + ": injected fault";
    if (why.empty() && ::fsync(fd) != 0) why = "cannot sync " + temp.string() + ": " + std::strerror(errno);
    if (::close(fd) != 0 && why.empty()) why = "write failed: " + temp.string() + ": " + std::strerror(errno);
    if (!why.empty()) {
        std::error_code ec;
        fs::remove(temp, ec);
    }
    return why;
}

// The folder is not synced after the rename: a rename lost to a power cut leaves the previous
// file, whole (its bytes were synced), which every reader already takes as an older save; a
// folder sync per save cost the road on disk about 6 % against the same road in memory.
FileStatus ReplaceWith(const fs::path& temp, const fs::path& path) {
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        std::string why = ec.message();  // before the clean-up reuses `ec`
        fs::remove(temp, ec);
        return {false, "cannot replace " + path.string() + ": " + why};
    }
    return {};
}

// True when the file already holds exactly these bytes (a save of an unchanged record then costs
// a read instead of a synced write and a rename).
bool HoldsAlready(const fs::path& path, std::string_view bytes) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || size != bytes.size()) return false;
    std::ifstream in(path, std::ios::binary);
    std::string held(bytes.size(), '\0');
    return in.read(held.data(), static_cast<std::streamsize>(held.size())) && held == bytes;
}

}  // namespace

FileStatus WriteFileAtomic(const fs::path& path, std::string_view text, const WriteFault* fault) {
    if (!fault && HoldsAlready(path, text)) return {};
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    const fs::path temp = TemporaryBeside(path);
    if (std::string why = WriteSynced(temp, text, fault); !why.empty()) return {false, why};
    return ReplaceWith(temp, path);
}

int SweepTemporaries(const fs::path& folder) {
    static const std::regex kTemporary(R"(.+\.[0-9a-f]{16}\.tmp)");
    int removed = 0;
    std::error_code ec;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && std::regex_match(it->path().filename().string(), kTemporary))
            stale.push_back(it->path());
    for (const fs::path& p : stale)
        if (fs::remove(p, ec)) ++removed;
    return removed;
}

FileStatus DeleteFile(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) return {false, ec.message()};
    return {};
}

std::optional<std::string> ReadFileBytes(const fs::path& path) {
    // A folder (or a device) where a file is expected opens, then throws from its first read.
    if (!FileExists(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    try {
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (in.bad()) return std::nullopt;
        return bytes;
    } catch (const std::ios_base::failure&) {
        return std::nullopt;
    }
}

FileStatus WriteBytesChecked(const fs::path& to, std::string_view bytes, const CopyCheck& check) {
    std::error_code ec;
    if (to.has_parent_path()) fs::create_directories(to.parent_path(), ec);
    const fs::path temp = TemporaryBeside(to);
    if (std::string why = WriteSynced(temp, bytes, nullptr); !why.empty()) return {false, why};
    std::string why;
    if (check && !check(temp, &why)) {
        fs::remove(temp, ec);
        return {false, "refused " + to.filename().string() + (why.empty() ? std::string() : ": " + why)};
    }
    return ReplaceWith(temp, to);
}

FileStatus CopyFileAtomic(const fs::path& from, const fs::path& to, const CopyCheck& check) {
    auto bytes = ReadFileBytes(from);
    if (!bytes) return {false, "cannot read " + from.string()};
    return WriteBytesChecked(to, *bytes, check);
}

PersistentFiles::PersistentFiles(World& world) : folder_(world.app().persistentDataPath) {
    if (const int n = SweepTemporaries(folder_); n > 0)
        LogWarning("PersistentFiles: {} half-written temporar{} of a stopped launch removed", n, n == 1 ? "y" : "ies");
}

std::optional<std::string> PersistentFiles::ReadAllText(std::string_view fileName) const {
    return ReadFileText(PathOf(fileName));
}

FileStatus PersistentFiles::WriteAllText(std::string_view fileName, std::string_view text) {
    const bool hit = fault_ && (fault_->fileName.empty() || fault_->fileName == fileName);
    return WriteFileAtomic(PathOf(fileName), text, hit ? &*fault_ : nullptr);
}

}  // namespace platform
