#include "platform/io/Files.hpp"

#include <cstdio>
#include <fstream>

#include "platform/core/World.hpp"
#include "platform/io/Resources.hpp"

namespace platform {

namespace fs = std::filesystem;

bool FileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

FileStatus WriteFileAtomic(const fs::path& path, std::string_view text, const WriteFault* fault) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    fs::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return {false, "cannot create " + temp.string()};
        std::size_t n = fault ? std::min(fault->failAfterBytes, text.size()) : text.size();
        out.write(text.data(), static_cast<std::streamsize>(n));
        out.flush();
        if (fault || !out) {
            out.close();
            fs::remove(temp, ec);
            return {false, "write failed: " + temp.string()};
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return {false, "cannot replace " + path.string() + ": " + ec.message()};
    }
    return {};
}

FileStatus DeleteFile(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) return {false, ec.message()};
    return {};
}

PersistentFiles::PersistentFiles(World& world) : folder_(world.app().persistentDataPath) {}

std::optional<std::string> PersistentFiles::ReadAllText(std::string_view fileName) const {
    return ReadFileText(PathOf(fileName));
}

FileStatus PersistentFiles::WriteAllText(std::string_view fileName, std::string_view text) {
    return WriteFileAtomic(PathOf(fileName), text, fault_ ? &*fault_ : nullptr);
}

}  // namespace platform
