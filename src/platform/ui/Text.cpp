/*
 * Turns a string into textured quads. LayoutFor makes runs from the string, has TextLayout break
 * and measure them, and keeps the result until one of its inputs changes. PopulateMesh anchors
 * that block in the rectangle and adds a quad for each visible piece, with textures from
 * TextRunCache. The size queries use the same caches, so measuring and then drawing at one width
 * and scale lays the text out once.
 */
#include "platform/ui/Text.h"

#include "platform/core/Fields.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextRunCache.h"
#include "platform/ui/UiFields.h"
#include "platform/ui/UiMesh.h"

namespace pepper {

void Text::Reflect(Fields<Text>& f) {
    ReflectGraphic(f);
    f.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize, Range::Positive(1000))
        .Field("bold", &Text::bold)
        .Field("italic", &Text::italic)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing, Range::NonNegative(100))
        .Field("richText", &Text::richText);
}

float Text::CanvasScale() const {
    const Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.f;
}

// The reference returned points into `cache`: a later call with the same cache and another key
// overwrites what it refers to.
const TextLayoutResult& Text::LayoutFor(float maxWidth, float scale, CachedLayout& cache) const {
    LayoutKey key{text, font, fontSize, bold, italic, richText, maxWidth, lineSpacing, scale};
    if (cache.valid && key == cache.key) return cache.result;
    RichTextStyle base;
    base.size = static_cast<float>(fontSize);
    base.bold = bold;
    base.italic = italic;
    std::vector<RichTextRun> runs;
    if (richText)
        runs = RichText::Parse(text, base);
    else if (!text.empty())
        runs.push_back({text, base});
    cache.result = TextLayout::Layout(runs, font, scale, maxWidth, lineSpacing);
    cache.key = std::move(key);
    cache.valid = true;
    return cache.result;
}

const TextLayoutResult& Text::layout() const {
    const RectTransform* rt = rectTransform();
    return LayoutFor(wrap && rt ? rt->size().x : 0.f, CanvasScale(), drawn_);
}

float Text::preferredWidth() const {
    // Without wrap the drawn layout already has the answer. With wrap a second cache is used, so
    // that asking for the width does not push out the drawn lines.
    if (!wrap) return layout().width;
    return LayoutFor(0, CanvasScale(), unwrapped_).width;
}

float Text::preferredHeight() const {
    return layout().height;
}

void Text::PopulateMesh(UiMesh& mesh, const UiDrawInfo& info) {
    const RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    const Rect r = rt->rect();
    const float scale = info.scaleFactor > 0 ? info.scaleFactor : 1.f;
    const TextLayoutResult& lay = LayoutFor(wrap ? r.width : 0.f, scale, drawn_);
    // The layout runs down while the rectangle's y runs up. With yMax 100, height 100, a block 40
    // high and a middle row (0.5), the top is 100 - 60 * 0.5 = 70.
    const float blockTop = r.yMax() - (r.height - lay.height) * AnchorRow(alignment);
    for (const TextLine& line : lay.lines) {
        const float left = r.xMin() + (r.width - line.width) * AnchorColumn(alignment);
        for (int i = line.firstPiece; i < line.firstPiece + line.pieceCount; ++i) {
            const TextPiece& p = lay.pieces[static_cast<size_t>(i)];
            const TextRunCache::Entry* e = TextRunCache::Get(p.font, p.text);
            if (!e) continue;
            Color c = color;
            if (p.style.colored)
                c = {p.style.color.r, p.style.color.g, p.style.color.b, p.style.color.a * color.a};
            if (c.a <= 0) continue;
            // Texture sizes are screen pixels: 96 pixels at scale 2 cover 48 canvas units.
            const float w = static_cast<float>(e->width) / scale, h = static_cast<float>(e->height) / scale;
            const Vec2 min{left + p.x, blockTop - p.top - h};
            mesh.UseTexture(e->texture.get());
            mesh.AddQuad(min, {min.x + w, min.y + h}, c, {0, 1}, {1, 0});
        }
    }
}

}  // namespace pepper
