#pragma once
// Files of the app's persistent data folder. Writes go to a temporary file that is renamed
// into place, so a failure part way leaves the previous file whole.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A failure to inject into a write, for tests of what survives a crash mid-write or a full disk.
struct WriteFault {
    std::size_t failAfterBytes = 0;  // the temporary file gets this many bytes, then the write fails
    std::string fileName;            // only writes of this file of the folder fail; empty: every write
};

struct FileStatus {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
};

bool FileExists(const std::filesystem::path& path);
// UTF-8 text without a byte-order mark. The temporary is synced to the disk before it replaces
// the file, so a power cut after the rename never leaves an empty or partial file. A file that
// already holds exactly these bytes is left as it is (no write, no sync).
FileStatus WriteFileAtomic(const std::filesystem::path& path, std::string_view text,
                           const WriteFault* fault = nullptr);
FileStatus DeleteFile(const std::filesystem::path& path);

// A whole file as bytes; nothing when it cannot be read to its end.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);
// Copies `from` to `to` through a temporary file beside `to`: nothing is written unless `from`
// was read whole, and the temporary replaces `to` only once `check` (when given) accepts it, so
// a failed or refused copy leaves `to` as it was (absent stays absent).
using CopyCheck = std::function<bool(const std::filesystem::path& temporary, std::string* why)>;
FileStatus CopyFileAtomic(const std::filesystem::path& from, const std::filesystem::path& to,
                          const CopyCheck& check = {});
// The same with bytes already read (a packaged asset read another way).
FileStatus WriteBytesChecked(const std::filesystem::path& to, std::string_view bytes, const CopyCheck& check = {});
// Removes the temporaries the writes above leave in `folder` when the process dies part way
// ("<file>.<16 hex digits>.tmp", the folder itself only); the number removed.
int SweepTemporaries(const std::filesystem::path& folder);

class World;

// The persistent folder of a World, with an optional injected fault for the next writes. Made
// once per launch: it sweeps what a killed launch left half written.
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
