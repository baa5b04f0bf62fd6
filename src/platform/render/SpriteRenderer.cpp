/*
 * Turns a sprite with its tint, mirroring and size into screen-space vertices for a RenderBatch.
 * Both SetSprite overloads update the stored path and the held sprite together, and without a
 * sprite Draw adds nothing. Size, pivot and flip are applied in local space; the placement then
 * carries the corners to the world in bounds and on to the screen in Draw. Draw culls first, then
 * adds one quad or a 4×4 vertex grid.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

#include "platform/render/RenderBatch.h"
#include "platform/render/RendererFields.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteLibrary.h"

namespace pepper {

PEPPER_NAMED_ENUM_CODEC(SpriteDrawMode, {"simple", SpriteDrawMode::Simple},
                        {"sliced", SpriteDrawMode::Sliced})

namespace {
constexpr const char* MAIN_COLOR = "_Color";
Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

void SpriteRenderer::Reflect(Fields<SpriteRenderer>& f) {
    ReflectSorting(f);
    f.Property<std::string>(
         "sprite", [](const SpriteRenderer& r) { return r.spritePath_; },
         [](SpriteRenderer& r, const std::string& p) { r.SetSprite(p); })
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("drawMode", &SpriteRenderer::drawMode)
        .Field("size", &SpriteRenderer::size, Range::NonNegative(Range::WORLD_SIZE))
        .Property<Color>(
            "materialColor", [](const SpriteRenderer& r) { return r.materialColor_; },
            [](SpriteRenderer& r, const Color& c) { r.materialColor_ = c; });
}

void SpriteRenderer::SetSprite(const std::string& path) {
    // An unchanged path is skipped only if its sprite is held or the path is empty, so a path
    // whose load gave null is tried again on the next call.
    if (path == spritePath_ && (sprite_ || path.empty())) return;
    spritePath_ = path;
    sprite_ = path.empty() ? nullptr : SpriteLibrary::Load(path);
}

void SpriteRenderer::SetSprite(std::shared_ptr<const Sprite> sprite) {
    spritePath_ = sprite ? sprite->path : std::string();
    sprite_ = std::move(sprite);
}

void SpriteRenderer::SetMaterialColor(const std::string& property, Color c) {
    if (property == MAIN_COLOR) {
        materialColor_ = c;
    } else {
        // One slot serves every name but "_Color": setting a second such name replaces the first,
        // which then reads back as white.
        otherPropertyName_ = property;
        otherPropertyColor_ = c;
    }
}

Color SpriteRenderer::GetMaterialColor(const std::string& property) const {
    if (property == MAIN_COLOR) return materialColor_;
    return property == otherPropertyName_ ? otherPropertyColor_ : Color::White();
}

Color SpriteRenderer::drawnColor() const {
    return Multiply(color, materialColor_);
}

Vec2 SpriteRenderer::DrawnSize() const {
    if (!sprite_) return {};
    if (drawMode == SpriteDrawMode::Sliced && (size.x > 0 || size.y > 0)) return size;
    return sprite_->size();
}

Rect SpriteRenderer::bounds() const {
    const Affine2 a = RenderPlacement();
    if (!sprite_) return {a.origin.x, a.origin.y, 0, 0};
    const Vec2 s = DrawnSize();
    // The pivot is a fraction of the size and becomes the local origin: pivot 0.25 on a width of 4
    // spans -1 to 3, and flipX turns that into -3 to 1.
    const float x0 = -sprite_->pivot.x * s.x, y0 = -sprite_->pivot.y * s.y;
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (Vec2 c : {Vec2{x0, y0}, Vec2{x0 + s.x, y0}, Vec2{x0, y0 + s.y}, Vec2{x0 + s.x, y0 + s.y}}) {
        if (flipX) c.x = -c.x;
        if (flipY) c.y = -c.y;
        const Vec2 p = a.Apply(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void SpriteRenderer::Draw(RenderBatch& batch, const RenderView& view) {
    if (!sprite_) return;
    const Texture* tex = sprite_->texture();
    if (!tex) return;
    const Color c = drawnColor();
    if (c.a <= 0.f) return;
    const Sprite& sp = *sprite_;
    const Vec2 s = DrawnSize();
    const Affine2 m = view.ToScreen(RenderPlacement());
    const float fx = flipX ? -1.f : 1.f, fy = flipY ? -1.f : 1.f;
    const float x0 = -sp.pivot.x * s.x, x1 = x0 + s.x, y0 = -sp.pivot.y * s.y, y1 = y0 + s.y;

    // Cull on the outer corners.
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (Vec2& k : corners) {
        // Each corner is overwritten with its screen position, which the single quad below reuses.
        // The flip moves positions but not texture coordinates, and that mirrors the image.
        k = m.Apply({k.x * fx, k.y * fy});
        lo = {std::min(lo.x, k.x), std::min(lo.y, k.y)};
        hi = {std::max(hi.x, k.x), std::max(hi.y, k.y)};
    }
    if (!view.Overlaps(lo, hi)) return;

    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    const float u0 = sp.rect.x / tw, u1 = (sp.rect.x + sp.rect.width) / tw;
    // v grows from the sprite's top edge to its bottom, so y0 is paired with vBottom, the larger
    // value.
    const float vTop = sp.rect.y / th, vBottom = (sp.rect.y + sp.rect.height) / th;

    if (drawMode == SpriteDrawMode::Simple || sp.border.IsZero()) {
        batch.AddQuad(tex, BlendMode::Alpha, {corners[0], c, {u0, vBottom}}, {corners[1], c, {u1, vBottom}},
                      {corners[2], c, {u1, vTop}}, {corners[3], c, {u0, vTop}});
        return;
    }

    // 9-slice: a 4×4 grid. Borders keep their size in world units (pixels / ppu) unless the drawn
    // size is smaller than two borders, when both shrink in proportion.
    float l = sp.border.left / sp.pixelsPerUnit, r = sp.border.right / sp.pixelsPerUnit;
    float b = sp.border.bottom / sp.pixelsPerUnit, t = sp.border.top / sp.pixelsPerUnit;
    FitSliceBorders(l, r, s.x);
    FitSliceBorders(b, t, s.y);
    // A 16 pixel border at 32 pixels per unit is 0.5 units, so a sprite from -2 to 2 is cut at
    // -1.5 and 1.5.
    const float xs[4] = {x0, x0 + l, x1 - r, x1};
    const float ys[4] = {y0, y0 + b, y1 - t, y1};
    // These cuts use the full pixel borders, so when l and r were shrunk the whole border image is
    // squeezed, not cropped.
    const float us[4] = {u0, u0 + sp.border.left / tw, u1 - sp.border.right / tw, u1};
    const float vs[4] = {vBottom, vBottom - sp.border.bottom / th, vTop + sp.border.top / th, vTop};
    const int base = batch.BeginMesh(tex, BlendMode::Alpha, 16);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            batch.vertex(base + j * 4 + i) = {m.Apply({xs[i] * fx, ys[j] * fy}), c, {us[i], vs[j]}};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // k + 1 is the next column and k + 4 the next row: j = 1, i = 2 joins vertices 6, 7,
            // 11 and 10, counted from base.
            const int k = base + j * 4 + i;
            batch.Quad(k, k + 1, k + 5, k + 4);
        }
}

}  // namespace pepper
