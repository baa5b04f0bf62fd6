/*
 * Decides where a sprite's texture comes from: one built by FromTexture holds its own, while any
 * other asks SpriteLibrary on each call and so follows device changes.
 */
#include "platform/render/Sprite.h"

#include "platform/render/RenderDevice.h"
#include "platform/render/SpriteLibrary.h"

namespace pepper {

const Texture* Sprite::texture() const {
    if (fromCode_) return texture_.get();
    return SpriteLibrary::TextureFor(*this);
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit,
                                            Vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    if (texture)
        s->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->pivot = pivot;
    // Zero or negative scales fall back to 128, because size() divides by this.
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 128.f;
    s->texture_ = std::move(texture);
    s->fromCode_ = true;
    return s;
}

}  // namespace pepper
