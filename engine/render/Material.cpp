/*
 * Keeps named parameters in one map per kind and looks them up by name. The colour and texture
 * accessors send "_Color" and "_MainTex" to the public fields, so a write by name and a direct
 * write meet in one place and those values do not enter the maps. Getters use find instead of
 * operator[], so reading a missing name adds no entry and does not change what HasProperty
 * answers.
 */
#include "engine/render/Material.h"

namespace {
const char* const kColor = "_Color";
const char* const kMainTex = "_MainTex";
}  // namespace

float Material::GetFloat(const std::string& prop) const {
    auto it = floats_.find(prop);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetColor(const std::string& prop, Color c) {
    if (prop == kColor)
        color = c;
    else
        colors_[prop] = c;
}

Color Material::GetColor(const std::string& prop) const {
    if (prop == kColor) return color;
    auto it = colors_.find(prop);
    return it == colors_.end() ? Color::clear() : it->second;
}

Vector4 Material::GetVector(const std::string& prop) const {
    auto it = vectors_.find(prop);
    return it == vectors_.end() ? Vector4{} : it->second;
}

void Material::SetTexture(const std::string& prop, std::shared_ptr<Texture2D> t) {
    if (prop == kMainTex)
        mainTexture = std::move(t);
    else
        textures_[prop].texture = std::move(t);
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& prop) const {
    if (prop == kMainTex) return mainTexture;
    auto it = textures_.find(prop);
    return it == textures_.end() ? nullptr : it->second.texture;
}

// Setting an offset or scale first creates the slot with a null texture, so HasProperty can be
// true while GetTexture returns null.
void Material::SetTextureOffset(const std::string& prop, Vector2 v) {
    if (prop == kMainTex)
        mainTextureOffset = v;
    else
        textures_[prop].offset = v;
}

Vector2 Material::GetTextureOffset(const std::string& prop) const {
    if (prop == kMainTex) return mainTextureOffset;
    auto it = textures_.find(prop);
    return it == textures_.end() ? Vector2{} : it->second.offset;
}

void Material::SetTextureScale(const std::string& prop, Vector2 v) {
    if (prop == kMainTex)
        mainTextureScale = v;
    else
        textures_[prop].scale = v;
}

Vector2 Material::GetTextureScale(const std::string& prop) const {
    if (prop == kMainTex) return mainTextureScale;
    auto it = textures_.find(prop);
    // The fallback is 1, not 0, matching a fresh slot: a scale of zero would collapse the
    // coordinates to one point.
    return it == textures_.end() ? Vector2{1, 1} : it->second.scale;
}

bool Material::HasProperty(const std::string& prop) const {
    return prop == kColor || prop == kMainTex || floats_.count(prop) || colors_.count(prop) ||
           vectors_.count(prop) || textures_.count(prop);
}
