/*
 * Turns an image's sprite, or a flat colour without one, into triangles for its rectangle.
 * PopulateMesh works out the rectangle and the texture coordinates, shrinks the rectangle if the
 * aspect is kept, then cuts it by image type into a nine-slice grid, one quad, a partial quad or a
 * radial fan. Outside the nine-slice, one fraction of the rectangle gives both position and
 * texture coordinate, so a partial fill crops the sprite instead of squeezing it.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFields.h"
#include "platform/ui/UiMesh.h"

namespace pepper {

// Content spells the enum values with these strings ("imageType": "Sliced"), so changing one
// breaks content that uses it.
PEPPER_NAMED_ENUM_CODEC(ImageType, {"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced},
                        {"Filled", ImageType::Filled})
PEPPER_NAMED_ENUM_CODEC(FillMethod, {"Horizontal", FillMethod::Horizontal},
                        {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360})

void Image::Reflect(Fields<Image>& f) {
    ReflectGraphic(f);
    // The sprite is exposed as its path, so reading gives a string and writing goes through the
    // loading overload of SetSprite.
    f.Property<std::string>(
         "sprite", [](const Image& i) { return i.spritePath(); },
         [](Image& i, const std::string& path) { i.SetSprite(path); })
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin, Range::Count(3))
        .Field("fillAmount", &Image::fillAmount, Range::Fraction())
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillCenter", &Image::fillCenter)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier, Range::Positive(1000))
        .Method("SetNativeSize", &Image::SetNativeSize);
}

void Image::SetSprite(const std::string& path) {
    if (path.empty())
        sprite_.reset();
    else
        sprite_ = SpriteLibrary::Load(path);
}

std::string Image::spritePath() const {
    return sprite_ ? sprite_->path : std::string();
}

// Falls back to 100 outside a canvas. PopulateMesh does not call this; it takes the value from its
// UiDrawInfo.
float Image::ReferencePixelsPerUnit() const {
    const Canvas* c = canvas();
    return c ? c->referencePixelsPerUnit : 100.f;
}

Vec2 Image::nativeSize() const {
    // The second test also guards the division below. A 200×100 pixel sprite at 50 pixels per
    // unit, with a reference of 100, gets k = 2 and so 400×200 units.
    if (!sprite_ || sprite_->pixelsPerUnit <= 0) return {};
    const float k = ReferencePixelsPerUnit() / sprite_->pixelsPerUnit;
    return {sprite_->rect.width * k, sprite_->rect.height * k};
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite_) return;
    const Vec2 n = nativeSize();
    rt->SetSizeWithCurrentAnchors(0, n.x);
    rt->SetSizeWithCurrentAnchors(1, n.y);
}

namespace {

// Texture v runs downwards while the rectangle's y runs upwards, so vBottom is the larger value.
// The defaults cover the whole texture.
struct UvRect {
    float u0 = 0, u1 = 1;  // left, right
    float vBottom = 1, vTop = 0;
};

// The point where a ray from the centre of the unit square at `degrees` leaves it.
Vec2 SquareEdge(float degrees) {
    const float a = degrees * DEG2RAD;
    const Vec2 d{std::cos(a), std::sin(a)};
    // Scales the direction until its longer component reaches 0.5. At 45° both are 0.707, so t is
    // 0.707 and the point is (1, 1); at 0° it is (1, 0.5). The longer component is never below
    // about 0.707, so the division is sound.
    const float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
    return Vec2{0.5f, 0.5f} + d * t;
}

}  // namespace

void Image::PopulateMesh(UiMesh& mesh, const UiDrawInfo& info) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    const Texture* texture = nullptr;
    UvRect uv;
    if (sprite_) {
        texture = sprite_->texture();
        // A sprite without a usable texture draws nothing, not a flat quad; this also protects the
        // divisions by width and height.
        if (!texture || texture->width() <= 0 || texture->height() <= 0) return;
        const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
        uv = {sprite_->rect.x / tw, (sprite_->rect.x + sprite_->rect.width) / tw,
              (sprite_->rect.y + sprite_->rect.height) / th, sprite_->rect.y / th};
    }
    mesh.UseTexture(texture);
    const Vec2 pivot = rt->pivot();

    // Shrinks one side about the pivot, so the pivot point stays at the local origin. A square
    // sprite in a 200×100 rectangle with pivot 0.5 gets w = 100, and x moves from -100 to -50.
    if (preserveAspect && sprite_ && type != ImageType::Sliced && sprite_->rect.height > 0 && r.height > 0) {
        const float spriteAspect = sprite_->rect.width / sprite_->rect.height;
        const float rectAspect = r.width / r.height;
        if (rectAspect > spriteAspect) {
            const float w = r.height * spriteAspect;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        } else {
            const float h = spriteAspect > 0 ? r.width / spriteAspect : r.height;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        }
    }
    // Local point and texture coordinate of a fraction (0..1) of the drawn rectangle.
    auto at = [&](Vec2 f) { return Vec2{r.x + r.width * f.x, r.y + r.height * f.y}; };
    auto uvAt = [&](Vec2 f) {
        return Vec2{uv.u0 + (uv.u1 - uv.u0) * f.x, uv.vBottom + (uv.vTop - uv.vBottom) * f.y};
    };

    if (type == ImageType::Sliced && sprite_ && !sprite_->border.IsZero()) {
        const SpriteBorder& b = sprite_->border;
        const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
        // Border pixels per canvas unit: at 100 pixels per unit, a reference of 100 and a
        // multiplier of 2 this is 2, so a 20 pixel border is 10 units wide. The floor keeps a zero
        // multiplier from making it zero.
        const float ppu =
            sprite_->pixelsPerUnit / info.referencePixelsPerUnit * std::max(0.0001f, pixelsPerUnitMultiplier);
        float bl = b.left / ppu, br = b.right / ppu, bb = b.bottom / ppu, bt = b.top / ppu;
        FitSliceBorders(bl, br, r.width);
        FitSliceBorders(bb, bt, r.height);
        const float xs[4] = {r.xMin(), r.xMin() + bl, r.xMax() - br, r.xMax()};
        const float ys[4] = {r.yMin(), r.yMin() + bb, r.yMax() - bt, r.yMax()};
        // The cuts in the texture use the unshrunk border pixels, so borders that had to be fitted
        // still show their whole artwork, only smaller.
        const float us[4] = {uv.u0, uv.u0 + b.left / tw, uv.u1 - b.right / tw, uv.u1};
        const float vs[4] = {uv.vBottom, uv.vBottom - b.bottom / th, uv.vTop + b.top / th, uv.vTop};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                if (x == 1 && y == 1 && !fillCenter) continue;
                // Patches without area are left out, such as the middle column when the left and
                // right borders meet.
                if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
                mesh.AddQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, color, {us[x], vs[y]},
                             {us[x + 1], vs[y + 1]});
            }
        return;
    }

    // Also reached by a Sliced image that has no sprite or no border, which is then stretched like
    // a Simple one.
    if (type != ImageType::Filled) {
        mesh.AddQuad(at({0, 0}), at({1, 1}), color, uvAt({0, 0}), uvAt({1, 1}));
        return;
    }

    const float fill = Clamp01(fillAmount);
    if (fill <= 0) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Vec2 lo{0, 0}, hi{1, 1};
        // a and b refer to the near and far limits on the chosen axis. With fill 0.25, origin 1
        // keeps 0.75 to 1; any other origin keeps 0 to 0.25.
        float& a = fillMethod == FillMethod::Horizontal ? lo.x : lo.y;
        float& b = fillMethod == FillMethod::Horizontal ? hi.x : hi.y;
        if (fillOrigin == 1)
            a = 1 - fill;
        else
            b = fill;
        mesh.AddQuad(at(lo), at(hi), color, uvAt(lo), uvAt(hi));
        return;
    }

    // Radial: a fan round the centre from the origin's direction, through every corner the sweep
    // passes, to where it ends.
    static constexpr float ORIGIN_ANGLE[4] = {-90.f, 0.f, 90.f, 180.f};  // bottom, right, top, left
    // The double remainder brings negative origins into 0..3 as well: -1 becomes 3.
    const float start = ORIGIN_ANGLE[((fillOrigin % 4) + 4) % 4];
    const float dir = fillClockwise ? -1.f : 1.f;
    const float sweep = fill * 360.f;
    std::vector<Vec2> edge{SquareEdge(start)};
    // Every origin is the middle of a side, so the corners come 45°, 135°, 225° and 315° along.
    for (float travelled = 45.f; travelled < sweep; travelled += 90.f)
        edge.push_back(SquareEdge(start + dir * travelled));
    // The end point closes the fan. A fill of 0.5 sweeps 180°, passing corners at 45° and 135°
    // before ending here; the strict comparison above keeps a sweep of exactly 45° from adding its
    // corner twice.
    edge.push_back(SquareEdge(start + dir * sweep));
    const int centre = mesh.AddVertex(at({0.5f, 0.5f}), color, uvAt({0.5f, 0.5f}));
    int prev = mesh.AddVertex(at(edge[0]), color, uvAt(edge[0]));
    for (size_t i = 1; i < edge.size(); ++i) {
        const int next = mesh.AddVertex(at(edge[i]), color, uvAt(edge[i]));
        mesh.AddTriangle(centre, prev, next);
        prev = next;
    }
}

}  // namespace pepper
