#pragma once
// A material: a shader name and named colour, float and texture properties
// ("_EmissionColor", "_Level"). Assets are shared; a renderer that changes its materials
// works on instances of them (see Renderer::materials).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.hpp"

namespace platform {

class Material {
public:
    Material() = default;
    explicit Material(std::string shader, std::string name = {}) : name(std::move(name)), shader(std::move(shader)) {}

    std::string name;
    std::string shader;
    int renderQueue = 2000;

    // A copy of `source` named "<name> (Instance)".
    static std::shared_ptr<Material> Instantiate(const Material& source);

    bool HasProperty(std::string_view property) const;
    // Missing properties read as clear / 0 / empty.
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const Color& c) { colors_[std::string(property)] = c; }
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float v) { floats_[std::string(property)] = v; }
    int GetInt(std::string_view property) const { return static_cast<int>(GetFloat(property)); }
    void SetInt(std::string_view property, int v) { SetFloat(property, static_cast<float>(v)); }
    std::string GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::string texture) { textures_[std::string(property)] = std::move(texture); }

    // The main colour "_Color".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }

    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

private:
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::string, std::less<>> textures_;
};

}  // namespace platform
