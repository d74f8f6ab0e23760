#pragma once
// The key-value preference store: int, float and text values by key, kept in
// "prefs.json" of the persistent folder and written on Save (and when the World ends).
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class World;

class Preferences {
public:
    explicit Preferences(World& world);
    ~Preferences();

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    bool Save();

private:
    using Value = std::variant<int, float, std::string>;
    World& world_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
};

}  // namespace platform
