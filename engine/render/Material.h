#pragma once
// Surface settings of a renderer: a colour, a main texture with its offset and scale, and named shader
// parameters. Materials are shared by std::shared_ptr; a renderer's material() hands out its own copy
// (see Renderer). "_Color" is `color`, "_MainTex" is `mainTexture` (with `mainTextureOffset` and
// `mainTextureScale`), so that both spellings reach the same value.
#include <map>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture2D.h"

class Material {
public:
    std::string name;
    std::string shader = "Standard";
    Color color = Color::white();
    std::shared_ptr<Texture2D> mainTexture;
    Vector2 mainTextureOffset{0, 0};
    Vector2 mainTextureScale{1, 1};
    int renderQueue = -1;  // -1: the shader's own

    Material() = default;
    explicit Material(std::string shaderName, std::string materialName = "")
        : name(std::move(materialName)), shader(std::move(shaderName)) {}
    // A copy of every setting (as a new material made from another).
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    // Missing parameters read as 0, clear black, zero or null.
    void SetFloat(const std::string& prop, float v) { floats_[prop] = v; }
    float GetFloat(const std::string& prop) const;
    void SetInt(const std::string& prop, int v) { SetFloat(prop, static_cast<float>(v)); }
    int GetInt(const std::string& prop) const { return static_cast<int>(GetFloat(prop)); }
    void SetColor(const std::string& prop, Color c);
    Color GetColor(const std::string& prop) const;
    void SetVector(const std::string& prop, Vector4 v) { vectors_[prop] = v; }
    Vector4 GetVector(const std::string& prop) const;
    void SetTexture(const std::string& prop, std::shared_ptr<Texture2D> t);
    std::shared_ptr<Texture2D> GetTexture(const std::string& prop) const;
    void SetTextureOffset(const std::string& prop, Vector2 v);
    Vector2 GetTextureOffset(const std::string& prop) const;
    void SetTextureScale(const std::string& prop, Vector2 v);
    Vector2 GetTextureScale(const std::string& prop) const;
    // "_Color" and "_MainTex" always; any other parameter once it has been set.
    bool HasProperty(const std::string& prop) const;

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, Vector4>& vectors() const { return vectors_; }

private:
    struct TextureSlot {
        std::shared_ptr<Texture2D> texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, TextureSlot> textures_;
};
