/*
 * Keeps int, float and text preferences in memory, backed by one JSON object in the World's
 * persistent files. The constructor loads what fits those three types; getters and setters then
 * work on the map alone, and setters and deletions mark it dirty. Nothing reaches the file until
 * Save runs, either called directly or from the destructor when changes are outstanding.
 */
#include "platform/io/Preferences.hpp"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "platform/core/World.hpp"
#include "platform/io/Files.hpp"
#include "platform/io/Json.hpp"

namespace platform {

namespace {
constexpr std::string_view kFile = "prefs.json";
}

Preferences::Preferences(World& world) : world_(world) {
    auto& files = world_.Get<PersistentFiles>();
    std::error_code ec;
    // A missing file is a normal first start and gives no warning. With `ec` the check reports
    // failure as false instead of throwing, so that also starts empty.
    if (!std::filesystem::exists(files.PathOf(kFile), ec)) return;
    auto text = files.ReadAllText(kFile);
    if (!text) {
        LogWarning("preferences unreadable, starting empty: {} cannot be read", kFile);
        return;
    }
    std::string error;
    auto j = ParseJson(*text, &error);
    // `error` holds a message only when parsing failed; valid JSON such as an array needs the
    // separate text.
    if (!j || !j->is_object()) {
        LogWarning("preferences unreadable, starting empty: {}", j ? "the file is not a JSON object" : error);
        return;
    }
    for (auto& [k, v] : j->items()) {
        constexpr auto kMin = std::numeric_limits<int>::min();
        constexpr auto kMax = std::numeric_limits<int>::max();
        // Unsigned is tested first because the library also counts unsigned numbers as integers.
        // 3000000000 exceeds 2147483647, so it is no int, and having no fraction or exponent it is
        // no float either: it is dropped with a warning.
        const bool isInt = v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)
                           : v.is_number_integer() ? v.get<std::int64_t>() >= kMin && v.get<std::int64_t>() <= kMax
                                                   : false;
        if (isInt)
            values_[k] = v.get<int>();
        else if (v.is_number_float() && std::abs(v.get<double>()) <= std::numeric_limits<float>::max())
            values_[k] = v.get<float>();
        else if (v.is_string())
            values_[k] = v.get<std::string>();
        else
            LogWarning("preference \"{}\" dropped: {}", k,
                       v.is_number() ? "the number " + v.dump() + " does not fit an int or a float"
                                     : std::string("a value of type ") + v.type_name() + " is not an int, a float or a text");
    }
}

// Save fetches PersistentFiles from the World, so that system must still be alive here.
Preferences::~Preferences() {
    if (dirty_) Save();
}

// The stored type must match exactly: a key holding a float or text gives the fallback, with no
// conversion. The other getters follow the same rule.
int Preferences::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(fallback);
}

// Replaces any earlier value, even one of another type, and marks the map dirty even when the
// value is unchanged.
void Preferences::SetInt(std::string_view key, int value) {
    values_[std::string(key)] = value;
    dirty_ = true;
}
void Preferences::SetFloat(std::string_view key, float value) {
    values_[std::string(key)] = value;
    dirty_ = true;
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
    dirty_ = true;
}
bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
// Deleting an absent key leaves the dirty flag alone, so it causes no write.
void Preferences::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}
// Marks dirty even when the map was already empty, so the next save replaces the file's contents
// with {}.
void Preferences::DeleteAll() {
    values_.clear();
    dirty_ = true;
}

bool Preferences::Save() {
    OrderedJson j = OrderedJson::object();
    for (auto& entry : values_) {
        const auto& key = entry.first;  // a structured binding is not capturable before clang 16
        // Each alternative keeps its JSON type: float 1 is written as 1.0 and loads as a float
        // again, while int 1 is written as 1.
        std::visit([&](auto& x) { j[key] = x; }, entry.second);
    }
    auto status = world_.Get<PersistentFiles>().WriteAllText(kFile, j.dump());
    // The dirty flag stays set on failure, so a later Save or the destructor tries again.
    if (!status) {
        LogWarning("preferences not saved: {}", status.error);
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace platform
