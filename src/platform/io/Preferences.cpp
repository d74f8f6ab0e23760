#include "platform/io/Preferences.hpp"

#include "platform/core/World.hpp"
#include "platform/io/Files.hpp"
#include "platform/io/Json.hpp"

namespace platform {

namespace {
constexpr std::string_view kFile = "prefs.json";
}

Preferences::Preferences(World& world) : world_(world) {
    auto text = world_.Get<PersistentFiles>().ReadAllText(kFile);
    if (!text) return;
    std::string error;
    auto j = ParseJson(*text, &error);
    if (!j || !j->is_object()) {
        LogWarning("preferences unreadable, starting empty: {}", error);
        return;
    }
    for (auto& [k, v] : j->items()) {
        if (v.is_number_integer())
            values_[k] = v.get<int>();
        else if (v.is_number())
            values_[k] = v.get<float>();
        else if (v.is_string())
            values_[k] = v.get<std::string>();
    }
}

Preferences::~Preferences() {
    if (dirty_) Save();
}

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
void Preferences::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}
void Preferences::DeleteAll() {
    values_.clear();
    dirty_ = true;
}

bool Preferences::Save() {
    OrderedJson j = OrderedJson::object();
    for (auto& [k, v] : values_) std::visit([&](auto& x) { j[k] = x; }, v);
    auto status = world_.Get<PersistentFiles>().WriteAllText(kFile, j.dump());
    if (!status) {
        LogWarning("preferences not saved: {}", status.error);
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace platform
