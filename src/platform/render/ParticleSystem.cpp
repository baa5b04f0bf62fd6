/*
 * Emits, moves and draws short-lived sprites from a fixed-size pool. Live particles fill the first
 * alive_ slots of pool_, and emission, ageing, clearing and drawing all rely on that packing. Play
 * and Stop only switch flags; Advance does the work of a frame, first ageing what exists, then
 * emitting by rate and by bursts along the time_ clock, and finally calling Finish once emission
 * is over and the pool is empty. playing_ outlasts emitting_, so particles already born can live
 * out their time. Draw reads the pool and changes nothing in it.
 */
#include "platform/render/ParticleSystem.h"

// [SECTION] Content
// [SECTION] Playing
// [SECTION] Simulation
// [SECTION] Drawing

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/RenderBatch.h"
#include "platform/render/RendererFields.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteLibrary.h"

namespace pepper {

// [SECTION] Content

// The pool is allocated at once at maxParticles: bound it, and what a burst may ask for.
constexpr int MAX_PARTICLES = 10000;
constexpr int MAX_BURST_COUNT = MAX_PARTICLES;

PEPPER_NAMED_ENUM_CODEC(ParticleShapeType, {"circle", ParticleShapeType::Circle},
                        {"cone", ParticleShapeType::Cone})
PEPPER_NAMED_ENUM_CODEC(ParticleSimulationSpace, {"local", ParticleSimulationSpace::Local},
                        {"world", ParticleSimulationSpace::World})
PEPPER_NAMED_ENUM_CODEC(ParticleStopAction, {"none", ParticleStopAction::None},
                        {"disable", ParticleStopAction::Disable}, {"destroy", ParticleStopAction::Destroy})

/// {"start": a, "end": b} switches the module on (unless "enabled": false).
template <>
struct FieldCodec<ColorOverLifetime> {
    static void Read(const nlohmann::json& j, ColorOverLifetime& v, LoadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected {\"start\": colour, \"end\": colour}");
        // Set before the keys are read, so an explicit "enabled": false wins wherever it stands in
        // the object. A key left out keeps the value v already had.
        v.enabled = true;
        const std::string base = ctx.place;
        for (auto it = j.begin(); it != j.end(); ++it) {
            // The place is extended with the key so that a failure points at the exact field, and
            // is put back after the loop for whatever the caller reads next.
            ctx.place = base + "/" + it.key();
            if (it.key() == "start")
                FieldCodec<Color>::Read(*it, v.start, ctx);
            else if (it.key() == "end")
                FieldCodec<Color>::Read(*it, v.end, ctx);
            else if (it.key() == "enabled")
                FieldCodec<bool>::Read(*it, v.enabled, ctx);
            else
                ctx.Fail("unknown field '" + it.key() + "'");
        }
        ctx.place = base;
    }
    static void Copy(const ColorOverLifetime& from, ColorOverLifetime& to, CopyContext&) { to = from; }
};
template <>
struct FieldCodec<SizeOverLifetime> {
    static void Read(const nlohmann::json& j, SizeOverLifetime& v, LoadContext& ctx) {
        if (!j.is_object()) ctx.Fail("expected {\"start\": number, \"end\": number}");
        // As for colours, giving the object is enough to switch the module on. The two numbers
        // have no range check here; Draw skips a particle whose size comes out at zero or less.
        v.enabled = true;
        const std::string base = ctx.place;
        for (auto it = j.begin(); it != j.end(); ++it) {
            ctx.place = base + "/" + it.key();
            if (it.key() == "start")
                FieldCodec<float>::Read(*it, v.start, ctx);
            else if (it.key() == "end")
                FieldCodec<float>::Read(*it, v.end, ctx);
            else if (it.key() == "enabled")
                FieldCodec<bool>::Read(*it, v.enabled, ctx);
            else
                ctx.Fail("unknown field '" + it.key() + "'");
        }
        ctx.place = base;
    }
    static void Copy(const SizeOverLifetime& from, SizeOverLifetime& to, CopyContext&) { to = from; }
};

void ParticleShape::Reflect(RecordFields<ParticleShape>& f) {
    // For a cone, angle is the spread to either side of the axis, so 25 covers 50 degrees in all,
    // and radius is half the width of the line that particles start from.
    f.Field("type", &ParticleShape::type)
        .Field("radius", &ParticleShape::radius, Range::NonNegative(Range::WORLD_SIZE))
        .Field("angle", &ParticleShape::angle, Range::Angle())
        .Field("rotation", &ParticleShape::rotation, Range::Angle())
        .Field("fromEdge", &ParticleShape::fromEdge);
}

void ParticleBurst::Reflect(RecordFields<ParticleBurst>& f) {
    // Advance gives zeros a meaning: 0 cycles repeats for as long as the duration lasts, and an
    // interval of 0 counts as the whole duration.
    f.Field("time", &ParticleBurst::time, Range::NonNegative(1e4))
        .Field("count", &ParticleBurst::count, Range::Count(MAX_BURST_COUNT))
        .Field("cycles", &ParticleBurst::cycles, Range::Count(1000))
        .Field("interval", &ParticleBurst::interval, Range::NonNegative(1e4));
}

void ParticleSystem::Reflect(Fields<ParticleSystem>& f) {
    // The sprite goes through SetSprite so that loading content also loads the image. The casts on
    // the methods choose the overloads without arguments.
    ReflectSorting(f);
    f.Field("duration", &ParticleSystem::duration, Range::Positive(1e4))
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime, Range::NonNegative(1e4))
        .Field("startSpeed", &ParticleSystem::startSpeed, Range::Between(-1e4, 1e4))
        .Field("startSize", &ParticleSystem::startSize, Range::NonNegative(Range::WORLD_SIZE))
        .Field("startRotation", &ParticleSystem::startRotation, Range::Angle())
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier, Range::Between(-1000, 1000))
        .Field("maxParticles", &ParticleSystem::maxParticles, Range::Count(MAX_PARTICLES))
        .Field("rateOverTime", &ParticleSystem::rateOverTime, Range::NonNegative(MAX_PARTICLES))
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .Field("additive", &ParticleSystem::additive)
        .Field("stopAction", &ParticleSystem::stopAction)
        .Property<std::string>(
            "sprite", [](const ParticleSystem& p) { return p.spritePath_; },
            [](ParticleSystem& p, const std::string& s) { p.SetSprite(s); })
        .Method("Play", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Play))
        .Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop))
        .Method("StopAndClear", &ParticleSystem::StopAndClear)
        .Method("Clear", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Clear));
}

float FloatRange::Pick() const {
    // Equal ends return without drawing a random number, so a fixed value leaves the random
    // sequence untouched. Ends given in the wrong order are sorted.
    return min == max ? min : Random::Range(std::min(min, max), std::max(min, max));
}

void ParticleSystem::SetSprite(const std::string& spritePath) {
    spritePath_ = spritePath;
    // A path whose load yields null is still remembered; Draw then shows nothing instead of
    // falling back to plain quads.
    sprite_ = spritePath.empty() ? nullptr : SpriteLibrary::Load(spritePath);
}

// [SECTION] Playing

std::vector<ParticleSystem*> ParticleSystem::Children() const {
    auto all = gameObject()->GetComponentsInChildren<ParticleSystem>();
    // Callers handle themselves separately and pass false to the systems listed here, so this one
    // must not be in its own list.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    return all;
}

void ParticleSystem::Play(bool withChildren) {
    // Children come before the early return below, so calling Play on a system that is already
    // running still starts children that are not.
    if (withChildren)
        for (ParticleSystem* c : Children()) c->Play(false);
    // A system that was stopped but still has live particles passes this test: its clock restarts
    // from 0 and the old particles stay.
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    time_ = 0;
    emitAccumulator_ = 0;
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    if (withChildren)
        for (ParticleSystem* c : Children()) c->Stop(false, behavior);
    // By default live particles are left to age out, and Advance calls Finish after the last one.
    // With none alive, playing_ is cleared right here and stopAction is not run.
    emitting_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) alive_ = 0;
    if (alive_ == 0) playing_ = false;
}

void ParticleSystem::Clear(bool withChildren) {
    if (withChildren)
        for (ParticleSystem* c : Children()) c->Clear(false);
    // The slots need no wiping, since nothing past alive_ is read before EmitParticles fills it
    // again. The playing flags stay, so a running system goes on emitting.
    alive_ = 0;
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    // alive_ is checked as well because Emit can create particles in a system that was never
    // played.
    if (playing_ || alive_ > 0) return true;
    if (withChildren)
        for (ParticleSystem* c : Children())
            if (c->IsAlive(false)) return true;
    return false;
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // Children are not started from here: playOnAwake speaks for this system alone.
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    // Everything is dropped without going through Finish, so disabling does not trigger
    // stopAction, and enabling again starts from an empty pool.
    playing_ = emitting_ = false;
    alive_ = 0;
}

void ParticleSystem::EnsurePool() {
    const size_t capacity = static_cast<size_t>(std::max(0, maxParticles));
    // Follows changes to maxParticles made while running. Shrinking cuts off the tail, so alive_
    // is lowered to match: 80 alive with a new limit of 50 leaves 50.
    if (pool_.size() != capacity) {
        pool_.resize(capacity);
        alive_ = std::min(alive_, static_cast<int>(capacity));
    }
}

void ParticleSystem::Emit(int count) {
    EmitParticles(count);
}

// [SECTION] Simulation

void ParticleSystem::EmitParticles(int count) {
    EnsurePool();
    // Whatever does not fit is dropped, not postponed: with 95 of 100 slots in use, a burst of 10
    // gives 5.
    count = std::min(count, static_cast<int>(pool_.size()) - alive_);
    if (count <= 0) return;
    const bool world = simulationSpace == ParticleSimulationSpace::World;
    const Affine2 placement = RenderPlacement();
    // The transform's scale grows the shape and the particles, not their speed.
    const float scale = 0.5f * (placement.axisX.Length() + placement.axisY.Length());
    const float turn = shape.rotation * DEG2RAD;
    // With no rotation axis is (0, 1) and across is (1, 0); a rotation of 90 degrees turns them to
    // (-1, 0) and (0, 1).
    const Vec2 axis{-std::sin(turn), std::cos(turn)};  // local +y turned by `rotation`
    const Vec2 across{axis.y, -axis.x};
    for (int n = 0; n < count; ++n) {
        Particle& p = pool_[static_cast<size_t>(alive_++)];
        Vec2 from, dir;
        if (shape.type == ParticleShapeType::Circle) {
            const float a = Random::Range(0.f, 2.f * std::numbers::pi_v<float>);
            // The square root spreads particles evenly over the disc's area: a quarter of them
            // should fall within half the radius, and a random 0.25 does give 0.5. Without it they
            // would crowd the centre.
            const float r = shape.fromEdge ? shape.radius : shape.radius * std::sqrt(Random::value());
            dir = {std::cos(a), std::sin(a)};
            from = dir * r;
        } else {
            // A cone starts on a straight line across its axis; fromEdge picks one of the line's
            // two ends with equal chance.
            from = across * (shape.fromEdge ? (Random::value() < 0.5f ? -shape.radius : shape.radius)
                                            : Random::Range(-shape.radius, shape.radius));
            const float spread = Random::Range(-shape.angle, shape.angle) * DEG2RAD;
            dir = axis * std::cos(spread) + across * std::sin(spread);
        }
        const float speed = startSpeed.Pick();
        if (world) {
            p.position = placement.Apply(from);
            // Normalizing takes the transform's scale back out of the direction, leaving speed in
            // world units per second. The particle no longer depends on the object after this.
            p.velocity = Normalize(placement.ApplyVector(dir)) * speed;
        } else {
            // Stored in the object's own axes. Draw applies the placement of the moment, so these
            // particles travel with the object.
            p.position = from;
            p.velocity = dir * speed;
        }
        p.age = 0;
        // The lower bound keeps the age / lifetime division in Draw away from zero, even for a
        // startLifetime of 0.
        p.lifetime = std::max(startLifetime.Pick(), 1e-4f);
        // The scale is fixed at birth, in local space too, because Draw sizes quads by the view
        // alone. Scaling the object later does not resize living particles.
        p.size = startSize.Pick() * scale;
        p.rotation = startRotation.Pick();
        p.color = startColor;
    }
}

void ParticleSystem::Finish() {
    // Cleared before the action so that the system already counts as finished while the object is
    // being disabled or destroyed.
    playing_ = false;
    switch (stopAction) {
        case ParticleStopAction::None:
            break;
        case ParticleStopAction::Disable:
            gameObject()->SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            pepper::Destroy(gameObject());
            break;
    }
}

void ParticleSystem::Advance(float scaledDt, float unscaledDt) {
    const float dt = useUnscaledTime ? unscaledDt : scaledDt;
    // A paused clock gives 0, and then nothing ages, emits or finishes.
    if (dt <= 0) return;

    // Existing particles age and move first; the ones emitted below start where they are born.
    Vec2 gravity{0, -GRAVITY * gravityModifier * dt};
    if (simulationSpace == ParticleSimulationSpace::Local && gravity.y != 0) {
        // World "down" expressed in the object's local axes.
        const Affine2 a = RenderPlacement();
        const float det = Cross(a.axisX, a.axisY);
        // This is the inverse of the placement's axes applied to (0, gravity.y). For an object
        // turned 90 degrees, axisX is (0, 1) and axisY is (-1, 0), so -5 becomes (-5, 0), which
        // the placement turns back to straight down. A nearly flat transform has no usable
        // inverse, and the vector stays as it was.
        if (std::fabs(det) > 1e-8f) gravity = Vec2{-a.axisY.x * gravity.y, a.axisX.x * gravity.y} / det;
    }
    for (int i = 0; i < alive_;) {
        Particle& p = pool_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap and i stays put, so the moved one is aged in
            // this same pass. Removal is cheap, but the order of particles, and so of drawing, is
            // not their order of birth.
            p = pool_[static_cast<size_t>(--alive_)];
            continue;
        }
        p.velocity += gravity;
        p.position += p.velocity * dt;
        ++i;
    }

    if (emitting_) {
        // The lower bound keeps a tiny duration from cutting a frame into a huge number of steps.
        const float length = std::max(duration, 0.01f);
        float remaining = dt;
        while (remaining > 0 && emitting_) {
            const float from = time_;
            // A frame is split where the duration ends: 0.5 seconds over a looping duration of 0.2
            // runs as 0.2, 0.2 and 0.1, so no cycle loses its bursts.
            const float step = std::min(remaining, length - time_);
            const float to = from + step;
            // Fractions carry over between frames: at 10 per second and 0.016 seconds a frame adds
            // 0.16, so the seventh emits one particle and keeps 0.12.
            emitAccumulator_ += rateOverTime * step;
            const int byRate = static_cast<int>(emitAccumulator_);
            emitAccumulator_ -= static_cast<float>(byRate);
            EmitParticles(byRate);
            for (const ParticleBurst& b : bursts) {
                // The large count stands for no limit; the break at the end of the duration is
                // what stops the loop.
                const int cycles = b.cycles > 0 ? b.cycles : 1 << 20;
                const float interval = b.interval > 0 ? b.interval : length;
                for (int c = 0; c < cycles; ++c) {
                    const float at = b.time + static_cast<float>(c) * interval;
                    // The window includes from and excludes to, so a burst on the border between
                    // two steps fires once. Repeats every 0.1 from time 0 fire at 0.2 and 0.3 in a
                    // step from 0.15 to 0.35. A burst timed at the full duration or later does not
                    // fire.
                    if (at >= to || at >= length) break;
                    if (at >= from) EmitParticles(b.count);
                }
            }
            time_ = to;
            remaining -= step;
            // The tolerance absorbs float rounding, which could otherwise leave a sliver of the
            // cycle to run as a step of its own.
            if (time_ >= length - 1e-6f) {
                if (looping) {
                    time_ = 0;
                } else {
                    time_ = length;
                    // Ends the loop even with time remaining; playing_ stays set until the last
                    // particle is gone.
                    emitting_ = false;
                }
            }
        }
    }
    // Kept last because the stop action may disable or destroy the object. Particles from Emit
    // alone leave playing_ false, so they do not trigger it.
    if (playing_ && !emitting_ && alive_ == 0) Finish();
}

// [SECTION] Drawing

void ParticleSystem::Draw(RenderBatch& batch, const RenderView& view) {
    if (alive_ == 0) return;
    const Texture* tex = nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (!spritePath_.empty()) {
        // With no sprite path at all, tex stays null and the particles are plain coloured quads.
        if (!sprite_ || !(tex = sprite_->texture())) return;  // a missing texture draws nothing
        const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
        u0 = sprite_->rect.x / tw;
        u1 = (sprite_->rect.x + sprite_->rect.width) / tw;
        v0 = sprite_->rect.y / th;
        v1 = (sprite_->rect.y + sprite_->rect.height) / th;
    }
    const BlendMode blend = additive ? BlendMode::Additive : BlendMode::Alpha;
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    const Affine2 toScreen = view.ToScreen(local ? RenderPlacement() : Affine2{});
    // Quad axes come from the view, not from the placement, so turning the object moves local
    // particles but does not tilt their sprites.
    const Vec2 screenX = view.ToScreenVector({1, 0}), screenY = view.ToScreenVector({0, 1});
    for (int i = 0; i < alive_; ++i) {
        const Particle& p = pool_[static_cast<size_t>(i)];
        const float life = p.age / p.lifetime;
        Color c = p.color;
        if (colorOverLifetime.enabled) {
            const Color k = Lerp(colorOverLifetime.start, colorOverLifetime.end, life);
            // The lifetime colour multiplies the birth colour: alpha 0.5 at birth with a fade at
            // 0.5 shows as 0.25.
            c = {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
        }
        if (c.a <= 0.f) continue;
        float half = p.size * 0.5f;
        if (sizeOverLifetime.enabled)
            half *= LerpUnclamped(sizeOverLifetime.start, sizeOverLifetime.end, life);
        if (half <= 0.f) continue;
        const Vec2 centre = toScreen.Apply(p.position);
        Vec2 ex = screenX * half, ey = screenY * half;
        if (p.rotation != 0.f) {
            const float a = p.rotation * DEG2RAD, cs = std::cos(a), sn = std::sin(a);
            // Turns from x towards y: at 90 degrees ex becomes the old ey, and ey the negated old
            // ex.
            const Vec2 rx = ex * cs + ey * sn, ry = ey * cs - ex * sn;
            ex = rx;
            ey = ry;
        }
        const Vec2 a = centre - ex - ey, b = centre + ex - ey, cc = centre + ex + ey, d = centre - ex + ey;
        // The box is taken over all four corners because a rotated quad reaches beyond its
        // unrotated extent.
        const Vec2 lo{std::min({a.x, b.x, cc.x, d.x}), std::min({a.y, b.y, cc.y, d.y})};
        const Vec2 hi{std::max({a.x, b.x, cc.x, d.x}), std::max({a.y, b.y, cc.y, d.y})};
        if (!view.Overlaps(lo, hi)) continue;
        // Corners run from the lower left in world terms. The lower ones take v1, the far side of
        // the sprite's rectangle, so the image stands upright with world y pointing up.
        batch.AddQuad(tex, blend, {a, c, {u0, v1}}, {b, c, {u1, v1}}, {cc, c, {u1, v0}}, {d, c, {u0, v0}});
    }
}

}  // namespace pepper
