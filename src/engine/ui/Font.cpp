/*
 * Loads TrueType fonts and turns characters into glyphs on demand. A lookup goes to the glyph
 * cache first, then bakes a signed distance field into a shared atlas texture, and falls back to
 * the question mark for characters the font lacks. Metrics, offsets and kerning are all in pixels
 * at the bake size. Text is decoded from UTF-8 to code points separately, before any lookup.
 */
#include "engine/ui/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr const char* kRegularPath = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf";
constexpr const char* kBoldPath = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
constexpr int kAtlasSize = 1024;

}  // namespace

Font::~Font() {
    delete static_cast<stbtt_fontinfo*>(info_);
}

std::shared_ptr<Font> Font::Load(const std::string& path, const std::string& name) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("font: cannot open '", path, "'");
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    // stb_truetype keeps a pointer into these bytes instead of copying them, so they must be in
    // place before the init call and stay unchanged as long as the font lives.
    font->ttf_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto* info = new stbtt_fontinfo;
    font->info_ = info;
    if (font->ttf_.empty() ||
        !stbtt_InitFont(info, font->ttf_.data(), stbtt_GetFontOffsetForIndex(font->ttf_.data(), 0))) {
        Log::Error("font: '", path, "' is not a TrueType font");
        // Dropping the only reference runs the destructor, which frees info.
        return nullptr;
    }
    font->name_ = name;
    font->scale_ = stbtt_ScaleForPixelHeight(info, font->bakeSize_);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    font->ascent_ = ascent * font->scale_;
    font->descent_ = descent * font->scale_;
    font->lineGap_ = gap * font->scale_;

    auto atlas = std::make_shared<Texture>(kAtlasSize, kAtlasSize, TextureFormat::Alpha8,
                                           Color(1.0f, 1.0f, 1.0f, 0.0f));
    atlas->name = name + " atlas";
    font->atlas_ = atlas;
    // Baked first, while the atlas still has room, because it stands in for each missing
    // character.
    if (const Glyph* question = font->Bake('?')) font->fallback_ = *question;
    return font;
}

const Font::Glyph* Font::Bake(uint32_t cp) const {
    auto* info = static_cast<stbtt_fontinfo*>(info_);
    if (!info) return nullptr;
    const int index = stbtt_FindGlyphIndex(info, static_cast<int>(cp));
    // Index 0 means the font has no such character. The question mark is let through, so a font
    // without one falls back to its own missing-glyph shape.
    if (index == 0 && cp != '?') return nullptr;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info, index, &advance, &bearing);
    Glyph glyph;
    glyph.advance = advance * scale_;
    const int pad = static_cast<int>(spread_);
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The outline lies at value 128 and the field falls to 0 at spread_ pixels outside it, so
    // halfway out reads 64. Blank glyphs such as the space give no bitmap and keep only their
    // advance. Once the atlas is full, nothing more is rasterised.
    unsigned char* sdf =
        full_ ? nullptr
              : stbtt_GetGlyphSDF(info, scale_, index, pad, 128, 128.0f / spread_, &w, &h, &xoff, &yoff);
    if (sdf) {
        // Glyphs fill rows from left to right with a one-pixel gap. At penX_ = 1000 a glyph 30
        // wide would reach 1031, past 1024, so it opens a new row below the tallest glyph of this
        // one.
        if (penX_ + w + 1 > kAtlasSize) {
            penX_ = 1;
            penY_ += rowHeight_ + 1;
            rowHeight_ = 0;
        }
        if (penY_ + h + 1 > kAtlasSize) {
            full_ = true;
            Log::Warning("font: the atlas of '", name_, "' is full");
        } else {
            uint8_t* pixels = atlas_->mutablePixels();
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int row = kAtlasSize - 1 - (penY_ + y);  // atlas rows run bottom-up
                    pixels[static_cast<size_t>(row) * kAtlasSize + penX_ + x] = sdf[y * w + x];
                }
            // The v range matches the flipped rows: penY_ = 1 and h = 40 give 983/1024 to
            // 1023/1024.
            glyph.uv = {static_cast<float>(penX_) / kAtlasSize,
                        static_cast<float>(kAtlasSize - penY_ - h) / kAtlasSize,
                        static_cast<float>(penX_ + w) / kAtlasSize,
                        static_cast<float>(kAtlasSize - penY_) / kAtlasSize};
            // stb_truetype measures yoff downwards to the top edge, while the offset here points
            // up to the bottom edge: yoff = -30 and h = 40 give -10, ten pixels below the
            // baseline.
            glyph.offset = {static_cast<float>(xoff), static_cast<float>(-(yoff + h))};
            glyph.size = {static_cast<float>(w), static_cast<float>(h)};
            penX_ += w + 1;
            rowHeight_ = std::max(rowHeight_, h);
        }
        stbtt_FreeSDF(sdf, nullptr);
    }
    return &(glyphs_[cp] = glyph);
}

std::shared_ptr<Font> Font::Default(bool bold) {
    static const std::shared_ptr<Font> regular = [] {
        auto font = Load(kRegularPath, "Comfortaa");
        if (!font) {
            // Keep layout working without the font package: same metrics, plain blocks.
            font = std::make_shared<Font>();
            font->name_ = "Fallback";
            font->atlas_ = Texture::white();
            font->ascent_ = 38.0f;
            font->descent_ = -10.0f;
            font->fallback_.size = {24.0f, 34.0f};
            font->fallback_.advance = 28.0f;
            font->fallback_.uv = {0.0f, 0.0f, 1.0f, 1.0f};
        }
        auto boldFont = Load(kBoldPath, "Comfortaa Bold");
        // Without the bold file the regular font serves as bold too, so asking for bold still
        // returns a font.
        font->bold = boldFont ? boldFont : font;
        return font;
    }();
    return bold ? regular->bold : regular;
}

const Font::Glyph& Font::Find(uint32_t codepoint) const {
    if (const auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    const Glyph* baked = Bake(codepoint);
    if (!baked) {
        // Remember the miss so it is not looked up again.
        glyphs_[codepoint] = fallback_;
        return fallback_;
    }
    return *baked;
}

float Font::Kerning(uint32_t left, uint32_t right) const {
    if (!info_) return 0.0f;
    return stbtt_GetCodepointKernAdvance(static_cast<stbtt_fontinfo*>(info_), static_cast<int>(left),
                                         static_cast<int>(right)) *
           scale_;
}

std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // A sequence cut off by the end of the text is rejected here, which keeps the read of
        // text[i + k] below within bounds.
        if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips only the lead byte, so the byte that broke the sequence is read again as a
            // possible start of its own.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

}  // namespace engine
