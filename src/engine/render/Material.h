#pragma once
// A material: a shader by name plus named colour, float, vector and texture
// slots ("_Color", "_MainTex", "_DecalTex", ...). Colours and vectors share
// one table, as they do in the shaders.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Color.h"

namespace engine {

class Texture;

enum class CullMode { Back, Front, Off };

namespace shaders {
// Cartoon-lit: the body look (colour, optional main texture, decal painted over it).
inline constexpr const char* kToon = "Toon";
// Flat colour times texture, no lighting (effects, blob shadows, the sky of a menu).
inline constexpr const char* kUnlit = "Unlit";
}  // namespace shaders

class Material {
public:
    explicit Material(std::string name = "Material", std::string shader = shaders::kToon);

    std::string name;
    std::string shader;
    // Below 3000 draws opaque, front to back; from 3000 alpha blended, back to front.
    int renderQueue = 2000;
    CullMode cull = CullMode::Back;
    bool zWrite = true;

    bool transparent() const { return renderQueue >= 3000; }
    void setTransparent(bool on);

    // A copy with its own slots (what a renderer's per-object material is).
    std::shared_ptr<Material> Clone() const;

    bool HasProperty(std::string_view property) const;
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const Color& value);
    Vec4 GetVector(std::string_view property) const { return GetColor(property); }
    void SetVector(std::string_view property, const Vec4& value) { SetColor(property, value); }
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    // A none texture empties the slot.
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);

    Color color() const { return GetColor("_Color"); }
    void setColor(const Color& value) { SetColor("_Color", value); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }

    const std::vector<std::pair<std::string, Vec4>>& vectors() const { return vectors_; }
    const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }
    const std::vector<std::pair<std::string, std::shared_ptr<Texture>>>& textures() const {
        return textures_;
    }

private:
    std::vector<std::pair<std::string, Vec4>> vectors_;
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> textures_;
};

}  // namespace engine
