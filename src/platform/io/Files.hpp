#pragma once
// Files of the app's persistent data folder. Writes go to a temporary file that is renamed
// into place, so a failure part way leaves the previous file whole.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A failure to inject into a write, for tests of what survives a crash mid-write.
struct WriteFault {
    std::size_t failAfterBytes = 0;  // the temporary file gets this many bytes, then the write fails
};

struct FileStatus {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
};

bool FileExists(const std::filesystem::path& path);
// UTF-8 text without a byte-order mark.
FileStatus WriteFileAtomic(const std::filesystem::path& path, std::string_view text,
                           const WriteFault* fault = nullptr);
FileStatus DeleteFile(const std::filesystem::path& path);

class World;

// The persistent folder of a World, with an optional injected fault for the next writes.
class PersistentFiles {
public:
    explicit PersistentFiles(World& world);
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path PathOf(std::string_view fileName) const { return folder_ / std::string(fileName); }

    bool Exists(std::string_view fileName) const { return FileExists(PathOf(fileName)); }
    std::optional<std::string> ReadAllText(std::string_view fileName) const;
    FileStatus WriteAllText(std::string_view fileName, std::string_view text);
    FileStatus Delete(std::string_view fileName) { return DeleteFile(PathOf(fileName)); }

    void InjectWriteFault(std::optional<WriteFault> fault) { fault_ = fault; }

private:
    std::filesystem::path folder_;
    std::optional<WriteFault> fault_;
};

}  // namespace platform
