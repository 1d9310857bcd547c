/*
 * Keeps a material's values in three small tables of name and value pairs, searched from the
 * front. Setters overwrite a known name or append a new one, so a name appears at most once per
 * table. Getters answer an unknown name with zeros or null, which only HasProperty tells apart
 * from a stored zero.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace engine {
namespace {

template <typename Table>
auto FindSlot(Table& table, std::string_view property) {
    return std::find_if(table.begin(), table.end(),
                        [&](const auto& entry) { return entry.first == property; });
}

}  // namespace

Material::Material(std::string name_, std::string shader_)
    : name(std::move(name_)), shader(std::move(shader_)) {
    // Without this slot color() of a new material would read as transparent black.
    vectors_.emplace_back("_Color", Color(1.0f));
}

void Material::setTransparent(bool on) {
    // 3000 is where transparent() turns true; a finer queue value set earlier is lost.
    renderQueue = on ? 3000 : 2000;
    zWrite = !on;
}

std::shared_ptr<Material> Material::Clone() const {
    // Copies the slot tables but shares the textures by pointer, so painting into one shows on
    // both.
    return std::make_shared<Material>(*this);
}

bool Material::HasProperty(std::string_view property) const {
    return FindSlot(vectors_, property) != vectors_.end() || FindSlot(floats_, property) != floats_.end() ||
           FindSlot(textures_, property) != textures_.end();
}

Color Material::GetColor(std::string_view property) const {
    const auto it = FindSlot(vectors_, property);
    return it == vectors_.end() ? Color(0.0f) : it->second;
}

void Material::SetColor(std::string_view property, const Color& value) {
    if (auto it = FindSlot(vectors_, property); it != vectors_.end())
        it->second = value;
    else
        vectors_.emplace_back(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const {
    const auto it = FindSlot(floats_, property);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
    if (auto it = FindSlot(floats_, property); it != floats_.end())
        it->second = value;
    else
        floats_.emplace_back(std::string(property), value);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    const auto it = FindSlot(textures_, property);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    auto it = FindSlot(textures_, property);
    // A null texture keeps its entry, so HasProperty still finds the name.
    if (it != textures_.end())
        it->second = std::move(texture);
    else
        textures_.emplace_back(std::string(property), std::move(texture));
}

}  // namespace engine
