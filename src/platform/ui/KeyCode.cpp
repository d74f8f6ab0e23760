/*
 * Maps keys to names and back through one table made from the same QM_KEY_CODES list as the enum,
 * so a key's value is the index of its name and a new key needs no edit here.
 */
#include "platform/ui/KeyCode.hpp"

#include <array>
#include <cctype>

namespace platform {

namespace {
constexpr std::array<std::string_view, static_cast<int>(KeyCode::Count)> kNames{
#define QM_KEY_NAME(name) #name,
    QM_KEY_CODES(QM_KEY_NAME)
#undef QM_KEY_NAME
};

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}
}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    auto i = static_cast<std::size_t>(key);
    // Count and values outside the enum give an empty name.
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    // Starts after None, so "None" is not found as a key.
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (SameNoCase(kNames[i], name)) return static_cast<KeyCode>(i);
    return std::nullopt;
}

}  // namespace platform
