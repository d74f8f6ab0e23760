/*
 * Maps asset names to files below one root folder and reads them as text. Names that are absolute
 * or hold a ".." part are turned down before the disk is touched. A single load goes through
 * Resolve, which picks the file, and then ReadFileText; a folder load lists the folder, sorts the
 * paths and reads them in turn. A missing or unreadable file comes back as nullopt, or is left out
 * of a folder's list.
 */
#include "platform/io/Resources.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/World.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {
// The order is a priority: with both a.json and a.txt present, "a" resolves to a.json.
constexpr std::string_view kTextExtensions[] = {".json", ".txt", ".bytes"};

bool IsTextAsset(const fs::path& p) {
    auto ext = p.extension().string();
    return std::find(std::begin(kTextExtensions), std::end(kTextExtensions), ext) != std::end(kTextExtensions);
}

// Asset paths are relative and stay inside the root.
bool IsSafeRelative(std::string_view path) {
    fs::path p{std::string(path)};
    if (p.is_absolute()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

Resources::Resources(fs::path root) : root_(std::move(root)) {}

Resources::Resources(World& world) : root_(world.app().dataPath) {}

std::optional<fs::path> Resources::Resolve(std::string_view path) const {
    if (!IsSafeRelative(path)) return std::nullopt;
    fs::path base = root_ / fs::path(std::string(path));
    std::error_code ec;
    if (base.has_extension() && fs::is_regular_file(base, ec)) return base;
    for (auto ext : kTextExtensions) {
        // The extension is appended, not replaced: "v1.2" counts as having the extension ".2", and
        // when no such file exists it is still tried as "v1.2.json".
        fs::path candidate = base;
        candidate += ext;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    auto file = Resolve(path);
    if (!file) return std::nullopt;
    return ReadFileText(*file);
}

std::vector<TextAsset> Resources::LoadAllText(std::string_view folder) const {
    std::vector<TextAsset> out;
    if (!IsSafeRelative(folder)) return out;
    std::error_code ec;
    fs::path dir = root_ / fs::path(std::string(folder));
    if (!fs::is_directory(dir, ec)) return out;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && IsTextAsset(entry.path())) files.push_back(entry.path());
    // Directory iteration has no specified order, so the sort is what makes the result repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        if (auto text = ReadFileText(f)) out.push_back({f.stem().string(), std::move(*text)});
    }
    return out;
}

std::optional<std::string> ReadFileText(const fs::path& path) {
    // A folder opens as an empty stream; it is no text.
    std::error_code ec;
    if (fs::is_directory(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file inserts nothing, which sets failbit on ss but not on in, so it still loads as
    // an empty string.
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(ss).str();
}

}  // namespace platform
