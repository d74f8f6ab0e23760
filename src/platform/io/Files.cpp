#include "platform/io/Files.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <fstream>
#include <iterator>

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

}  // namespace

FileStatus WriteFileAtomic(const fs::path& path, std::string_view text, const WriteFault* fault) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    const fs::path temp = TemporaryBeside(path);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return {false, "cannot create " + temp.string() + ": " + std::strerror(errno)};
        std::size_t n = fault ? std::min(fault->failAfterBytes, text.size()) : text.size();
        out.write(text.data(), static_cast<std::streamsize>(n));
        out.flush();
        if (fault || !out) {
            const std::string why = fault ? "a write fault was injected" : std::strerror(errno);
            out.close();
            fs::remove(temp, ec);
            return {false, "write failed: " + temp.string() + ": " + why};
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        std::string why = ec.message();  // before the clean-up reuses `ec`
        fs::remove(temp, ec);
        return {false, "cannot replace " + path.string() + ": " + why};
    }
    return {};
}

FileStatus DeleteFile(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) return {false, ec.message()};
    return {};
}

std::optional<std::string> ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

FileStatus WriteBytesChecked(const fs::path& to, std::string_view bytes, const CopyCheck& check) {
    std::error_code ec;
    if (to.has_parent_path()) fs::create_directories(to.parent_path(), ec);
    const fs::path temp = TemporaryBeside(to);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return {false, "cannot create " + temp.string() + ": " + std::strerror(errno)};
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            const std::string why = std::strerror(errno);
            out.close();
            fs::remove(temp, ec);
            return {false, "write failed: " + temp.string() + ": " + why};
        }
    }
    std::string why;
    if (check && !check(temp, &why)) {
        fs::remove(temp, ec);
        return {false, "refused " + to.filename().string() + (why.empty() ? std::string() : ": " + why)};
    }
    fs::rename(temp, to, ec);
    if (ec) {
        std::string message = ec.message();
        fs::remove(temp, ec);
        return {false, "cannot replace " + to.string() + ": " + message};
    }
    return {};
}

FileStatus CopyFileAtomic(const fs::path& from, const fs::path& to, const CopyCheck& check) {
    auto bytes = ReadFileBytes(from);
    if (!bytes) return {false, "cannot read " + from.string()};
    return WriteBytesChecked(to, *bytes, check);
}

PersistentFiles::PersistentFiles(World& world) : folder_(world.app().persistentDataPath) {}

std::optional<std::string> PersistentFiles::ReadAllText(std::string_view fileName) const {
    return ReadFileText(PathOf(fileName));
}

FileStatus PersistentFiles::WriteAllText(std::string_view fileName, std::string_view text) {
    return WriteFileAtomic(PathOf(fileName), text, fault_ ? &*fault_ : nullptr);
}

}  // namespace platform
