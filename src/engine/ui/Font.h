#pragma once
// Fonts are baked once into a signed-distance atlas, so one bake serves every
// size and outlines are a shift of the edge in the shader.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Font {
public:
    struct Glyph {
        Vec4 uv{0.0f};         // min u, min v, max u, max v in the atlas
        Vec2 offset{0.0f};     // from the pen position to the quad's bottom-left, y up, bake pixels
        Vec2 size{0.0f};       // quad size in bake pixels
        float advance = 0.0f;  // bake pixels
    };

    // Bakes a TrueType file; none (with a log line) when it cannot be read.
    static std::shared_ptr<Font> Load(const std::string& path, const std::string& name);
    // The game's rounded font, regular or bold. When the font file is missing,
    // a built-in block font with the same metrics serves (layout stays right).
    static std::shared_ptr<Font> Default(bool bold = false);

    const std::string& name() const { return name_; }
    const std::shared_ptr<Texture>& atlas() const { return atlas_; }
    float bakeSize() const { return bakeSize_; }
    // Per bake pixel: the distance field spans this many pixels either side of the edge.
    float spread() const { return spread_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    // Glyph of a code point, or of '?' when the font has none. Glyphs are
    // baked into the atlas the first time they are asked for.
    const Glyph& Find(uint32_t codepoint) const;
    float Kerning(uint32_t left, uint32_t right) const;

    // Bold variant of this font, if one was loaded beside it.
    std::shared_ptr<Font> bold;

private:
    std::string name_;
    std::shared_ptr<Texture> atlas_;
    const Glyph* Bake(uint32_t codepoint) const;

    mutable std::unordered_map<uint32_t, Glyph> glyphs_;
    mutable int penX_ = 1, penY_ = 1, rowHeight_ = 0;  // atlas packing, top-down rows
    mutable bool full_ = false;
    std::vector<uint8_t> ttf_;
    void* info_ = nullptr;  // stbtt_fontinfo, kept for kerning
    float scale_ = 1.0f;
    float bakeSize_ = 48.0f;
    float spread_ = 6.0f;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineGap_ = 0.0f;
    Glyph fallback_;

public:
    ~Font();
};

// UTF-8 to code points; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace engine
