#pragma once
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A line or a paragraph of text inside its rectangle. "\n" breaks lines;
// long lines wrap at spaces when wrapping is on.
class Text : public Graphic {
public:
    const char* typeName() const override { return "Text"; }

    std::string text;
    std::shared_ptr<Font> font;  // none: the game's default font
    float fontSize = 48.0f;      // canvas units
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1.0f;
    bool wrap = true;
    // Shrinks the size (down to minSize) until the text fits its rectangle.
    bool bestFit = false;
    float minSize = 10.0f;

    const Font& usedFont() const;
    // Size the text takes at fontSize without wrapping, in canvas units.
    Vec2 preferredSize() const;

    void Populate(UiMesh& mesh, const UiNode& node) const override;

    struct PlacedGlyph {
        const Font::Glyph* glyph;
        Vec2 origin;  // bottom-left of the quad in the rectangle's space
        float scale;
    };
    // Lays the text out in a rectangle (own space); the font size actually used is returned.
    float Layout(const Rect& rect, std::vector<PlacedGlyph>& out) const;
};

// Text effects, on the text's object. The outline rings the glyphs in its
// colour; the shadow is a copy offset by the distance (canvas units, y up).
class Outline : public Component {
public:
    const char* typeName() const override { return "Outline"; }
    Color effectColor = palette::kInk;
    Vec2 effectDistance{4.0f, -4.0f};  // the outline width is the larger component
};

class Shadow : public Component {
public:
    const char* typeName() const override { return "Shadow"; }
    Color effectColor = Hex(0x2B2140, 0.6f);
    Vec2 effectDistance{0.0f, -5.0f};
};

}  // namespace engine
