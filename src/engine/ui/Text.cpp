/*
 * Turns a UTF-8 string into textured quads for the UI mesh. The text is decoded and broken into
 * lines in the font's bake pixels, then scaled to canvas units, aligned in the rectangle and
 * placed glyph by glyph. Drawing runs that layout once and sends the same glyph list out for up to
 * three passes, shadow, outline and fill, each covering the one before. Bake pixels and canvas
 * units meet only through the scale, font size divided by bake size, so widths have to be
 * converted before they are compared.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// One broken line; `width` is in bake pixels with kerning included, so callers multiply it by
// their scale.
struct Line {
    std::u32string glyphs;
    float width = 0.0f;
};

// Width of the glyphs in [from, to). Kerning is added only between two glyphs inside the range, so
// an empty range gives 0 and the last glyph brings no kerning with what follows it.
float Advance(const Font& font, const std::u32string& s, size_t from, size_t to) {
    float w = 0.0f;
    for (size_t i = from; i < to; ++i) {
        w += font.Find(s[i]).advance;
        if (i + 1 < to) w += font.Kerning(s[i], s[i + 1]);
    }
    return w;
}

// Breaks the text into lines at "\n" and, when wrapping, at spaces before `maxWidth` (bake pixels).
std::vector<Line> BreakLines(const Font& font, const std::u32string& text, bool wrap, float maxWidth) {
    std::vector<Line> lines;
    size_t start = 0;
    // `<=` lets an empty text, or one ending in "\n", still yield an empty line. The result
    // therefore has at least one line, and the `lines.size() - 1` in the height sums can't wrap
    // around.
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        std::u32string paragraph = text.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == U'\r') paragraph.pop_back();
        if (!wrap || Advance(font, paragraph, 0, paragraph.size()) <= maxWidth) {
            lines.push_back({paragraph, Advance(font, paragraph, 0, paragraph.size())});
        } else {
            size_t lineStart = 0;
            while (lineStart < paragraph.size()) {
                size_t lastBreak = std::u32string::npos;
                size_t i = lineStart;
                float width = 0.0f;
                for (; i < paragraph.size(); ++i) {
                    const float next = width + font.Find(paragraph[i]).advance;
                    // The first glyph of a line is taken even when it is wider than the limit;
                    // otherwise the line would be empty and the loop would never advance.
                    if (next > maxWidth && i > lineStart) break;
                    if (paragraph[i] == U' ') lastBreak = i;
                    width = next;
                }
                // With glyphs 10 wide and a limit of 60, "aa bbbb" overflows at the last b (70).
                // The last space is at index 2, so the lines become "aa" and "bbbb". A word with
                // no space before the overflow is cut at the glyph that didn't fit. A space at
                // `lineStart` itself doesn't count, as cutting there would make no progress.
                size_t cut = i;
                if (i < paragraph.size() && lastBreak != std::u32string::npos && lastBreak > lineStart)
                    cut = lastBreak;
                std::u32string piece = paragraph.substr(lineStart, cut - lineStart);
                while (!piece.empty() && piece.back() == U' ') piece.pop_back();
                lines.push_back({piece, Advance(font, piece, 0, piece.size())});
                // Spaces at the break belong to neither line: they were trimmed from the piece
                // above and are skipped here.
                lineStart = cut;
                while (lineStart < paragraph.size() && paragraph[lineStart] == U' ') ++lineStart;
            }
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

// Bold needs a bold face linked to the chosen font; without one the regular face is used.
const Font& Text::usedFont() const {
    const std::shared_ptr<Font>& base = font ? font : Font::Default(false);
    if (bold && base->bold) return *base->bold;
    return *base;
}

Vec2 Text::preferredSize() const {
    const Font& f = usedFont();
    const float scale = fontSize / f.bakeSize();
    const auto lines = BreakLines(f, DecodeUtf8(text), false, 0.0f);
    float width = 0.0f;
    for (const Line& l : lines) width = std::max(width, l.width);
    // The first line takes ascent minus descent, each further line one line step. With ascent 40,
    // descent -10, line height 60, spacing 1 and scale 0.5, three lines give (50 + 120) * 0.5 =
    // 85.
    const float height =
        (f.ascent() - f.descent() + (lines.size() - 1) * f.lineHeight() * lineSpacing) * scale;
    return {width * scale, height};
}

float Text::Layout(const Rect& rect, std::vector<PlacedGlyph>& out) const {
    out.clear();
    const Font& f = usedFont();
    const std::u32string decoded = DecodeUtf8(text);
    float size = std::max(1.0f, fontSize);
    std::vector<Line> lines;
    // Besides answering, this refills `lines` for the size it is given. The wrap width is divided
    // by the scale because lines are measured in bake pixels, so a smaller size lets more glyphs
    // onto each line.
    auto fits = [&](float s) {
        const float scale = s / f.bakeSize();
        lines = BreakLines(f, decoded, wrap, rect.width / scale);
        float width = 0.0f;
        for (const Line& l : lines) width = std::max(width, l.width);
        const float height =
            (f.ascent() - f.descent() + (lines.size() - 1) * f.lineHeight() * lineSpacing) * scale;
        return width * scale <= rect.width + 0.5f && height <= rect.height + 0.5f;
    };
    if (bestFit && !fits(size)) {
        // Largest size that fits, by halving the interval.
        float lo = std::max(1.0f, minSize), hi = size;
        // `hi` has failed and `lo` is assumed to fit without being tried, so text too big even for
        // the minimum size overflows at that size. From 10 to 48 the interval of 38 drops below
        // 0.5 after seven halvings.
        for (int i = 0; i < 10 && hi - lo > 0.5f; ++i) {
            const float mid = (lo + hi) * 0.5f;
            (fits(mid) ? lo : hi) = mid;
        }
        size = lo;
    }
    // The last size tried may not be the chosen one, so the lines are broken again here. Without
    // best fit this can be the first breaking; the answer itself isn't needed.
    fits(size);
    const float scale = size / f.bakeSize();
    const float lineStep = f.lineHeight() * lineSpacing * scale;
    const float blockHeight = (f.ascent() - f.descent()) * scale + (lines.size() - 1) * lineStep;
    // Relies on the order of TextAnchor, three columns per row from the top: MiddleRight is 5,
    // giving column 2 and row 1.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    float top;
    if (row == 0)
        top = rect.y + rect.height;
    else if (row == 1)
        top = rect.y + rect.height * 0.5f + blockHeight * 0.5f;
    else
        top = rect.y + blockHeight;
    // y points up, so the baseline lies one ascent below the block's top and moves down with every
    // line.
    float baseline = top - f.ascent() * scale;
    for (const Line& line : lines) {
        const float width = line.width * scale;
        float x = column == 0   ? rect.x
                  : column == 1 ? rect.x + (rect.width - width) * 0.5f
                                : rect.x + rect.width - width;
        for (size_t i = 0; i < line.glyphs.size(); ++i) {
            // The placed glyph keeps a pointer into the font, so the font must outlive the list.
            // Glyphs without width, such as a space, get no quad but still move x.
            const Font::Glyph& g = f.Find(line.glyphs[i]);
            if (g.size.x > 0.0f)
                out.push_back({&g, Vec2(x + g.offset.x * scale, baseline + g.offset.y * scale), scale});
            x += g.advance * scale;
            if (i + 1 < line.glyphs.size()) x += f.Kerning(line.glyphs[i], line.glyphs[i + 1]) * scale;
        }
        baseline -= lineStep;
    }
    return size;
}

void Text::Populate(UiMesh& mesh, const UiNode& node) const {
    if (text.empty()) return;
    Color fill = color;
    fill.a *= node.alpha;
    // A fully transparent fill ends the drawing here, shadow and outline included.
    if (fill.a <= 0.0f) return;
    std::vector<PlacedGlyph> glyphs;
    const float used = Layout(node.layout.rect, glyphs);
    if (glyphs.empty()) return;
    // Layout's returned size is used below instead of `fontSize`, since best fit may have shrunk
    // the text.
    const Font& f = usedFont();
    mesh.Use(f.atlas().get(), material.get(), node.clipped, node.clip);
    // Distance-field units per canvas unit at this size: the field falls 0.5 over `spread` bake pixels.
    const float fieldPerUnit = f.bakeSize() / used * (0.5f / f.spread());
    auto emit = [&](const Vec2& offset, const Color& c, float push) {
        for (const PlacedGlyph& pg : glyphs) {
            // Corners run bottom-left, top-left, top-right, bottom-right, with the uv rectangle's
            // x, y at the bottom-left and z, w at the top-right.
            const Vec2 p0 = pg.origin + offset, p1 = p0 + pg.glyph->size * pg.scale;
            const Vec4& uv = pg.glyph->uv;
            auto at = [&](const Vec2& p, const Vec2& t) {
                UiVertex v;
                v.position = Vec2(node.layout.toScreen * Vec4(p, 0.0f, 1.0f));
                v.uv = t;
                v.color = c;
                v.mode = UiMesh::kText;
                v.param = push;
                return v;
            };
            mesh.AddQuad(at(p0, {uv.x, uv.y}), at({p0.x, p1.y}, {uv.x, uv.w}), at(p1, {uv.z, uv.w}),
                         at({p1.x, p0.y}, {uv.z, uv.y}));
        }
    };
    if (const auto* shadow = sceneObject().GetComponent<Shadow>(); shadow && shadow->enabled()) {
        Color c = shadow->effectColor;
        c.a *= node.alpha;
        const auto* outline = sceneObject().GetComponent<Outline>();
        // An outlined text casts a shadow widened by the same push as its outline, so the two
        // silhouettes match.
        const float push = outline && outline->enabled() ? std::max(std::abs(outline->effectDistance.x),
                                                                    std::abs(outline->effectDistance.y)) *
                                                               fieldPerUnit
                                                         : 0.0f;
        emit(shadow->effectDistance, c, std::min(push, 0.45f));
    }
    if (const auto* outline = sceneObject().GetComponent<Outline>(); outline && outline->enabled()) {
        Color c = outline->effectColor;
        c.a *= node.alpha;
        const float width =
            std::max(std::abs(outline->effectDistance.x), std::abs(outline->effectDistance.y));
        // The push stays under the 0.5 the field spans. With bake size 64, used size 32 and spread
        // 8, one canvas unit is 0.125: a width of 3 gives 0.375, while 4 would give 0.5 and is
        // held at 0.45.
        emit(Vec2(0.0f), c, std::min(width * fieldPerUnit, 0.45f));
    }
    emit(Vec2(0.0f), fill, 0.0f);
}

}  // namespace engine
