#pragma once
// Packaged resources: the read-only data folder (content/) addressed by folder and name
// without extension, as the game names its assets ("NewJson/common", "Sound/bgm_title").
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TextAsset {
    std::string name;  // file name without extension
    std::string text;  // bytes as stored (a byte-order mark is kept; readers decide)
};

class World;

class Resources {
public:
    explicit Resources(std::filesystem::path root = {});
    // The World's packaged data folder.
    explicit Resources(World& world);

    const std::filesystem::path& root() const { return root_; }
    void SetRoot(std::filesystem::path root) { root_ = std::move(root); }

    // The file "<root>/<path>.<ext>" for the first text extension that exists (.json, .txt,
    // .bytes), or the exact path when it has an extension already.
    std::optional<std::filesystem::path> Resolve(std::string_view path) const;
    std::optional<std::string> LoadText(std::string_view path) const;
    // Every text asset directly in the folder, in name order. Missing folder: empty.
    std::vector<TextAsset> LoadAllText(std::string_view folder) const;
    bool Exists(std::string_view path) const { return Resolve(path).has_value(); }

private:
    std::filesystem::path root_;
};

// Reads a whole file; nothing when it cannot be read.
std::optional<std::string> ReadFileText(const std::filesystem::path& path);

}  // namespace platform
