#pragma once
// Particles: emitted over time and in bursts from a circle or a cone, each with a lifetime,
// speed, size, rotation and colour drawn from ranges; moved by gravity; coloured and sized over
// their life. Particles live in a pool sized `maxParticles`, so a running system allocates
// nothing per frame. Child particle systems play, stop and clear with their parent unless told
// otherwise. Time is scaled unless `useUnscaledTime`.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"

namespace pepper {

template <class T>
class Fields;
template <class R>
class RecordFields;
class Sprite;

/// A value drawn uniformly from [min, max] (with Random) for each particle.
struct FloatRange {
    float min = 0, max = 0;
    float Pick() const;
};

enum class ParticleShapeType { Circle, Cone };

struct ParticleShape {
    static void Reflect(RecordFields<ParticleShape>& f);
    /// Circle: from inside a circle of `radius` (its rim with `fromEdge`), moving away from the
    /// centre. Cone: from a segment `2 × radius` wide across the axis, moving along the axis
    /// within ±`angle` degrees.
    ParticleShapeType type = ParticleShapeType::Cone;
    float radius = 1.f;
    float angle = 25.f;
    /// Degrees the shape is turned; 0 aims a cone along the object's local +y.
    float rotation = 0.f;
    bool fromEdge = false;
};

struct ParticleBurst {
    static void Reflect(RecordFields<ParticleBurst>& f);
    /// Seconds into the system's duration.
    float time = 0.f;
    int count = 30;
    /// How many times it fires, `interval` seconds apart; 0: repeatedly through the duration.
    int cycles = 1;
    float interval = 0.01f;
};

/// Colour multiplier from birth (start) to death (end); off unless set.
struct ColorOverLifetime {
    bool enabled = false;
    Color start = Color::White(), end = Color::White();
};
/// Size multiplier from birth to death; off unless set.
struct SizeOverLifetime {
    bool enabled = false;
    float start = 1.f, end = 1.f;
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopAction { None, Disable, Destroy };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Renderer {
public:
    static constexpr const char* TYPE_NAME = "ParticleSystem";
    static void Reflect(Fields<ParticleSystem>& f);

    /// Seconds of one pass of emission.
    float duration = 5.f;
    bool looping = true;
    /// Plays when the object becomes active.
    bool playOnAwake = true;
    FloatRange startLifetime{5.f, 5.f};
    /// World units per second.
    FloatRange startSpeed{5.f, 5.f};
    /// World units across (the transform's scale applies at emission).
    FloatRange startSize{1.f, 1.f};
    /// Degrees.
    FloatRange startRotation{0.f, 0.f};
    Color startColor = Color::White();
    /// Multiplies a gravity of 9.81 units/s² downward.
    float gravityModifier = 0.f;
    int maxParticles = 1000;
    /// Particles per second while emitting.
    float rateOverTime = 10.f;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape;
    ColorOverLifetime colorOverLifetime;
    SizeOverLifetime sizeOverLifetime;
    /// World: particles stay where they were emitted when the object moves. Local: they move with it.
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    bool useUnscaledTime = false;
    bool additive = false;
    /// What happens to the object once a non-looping system has finished and its particles died.
    ParticleStopAction stopAction = ParticleStopAction::None;

    static constexpr float GRAVITY = 9.81f;

    /// Starts emitting from the start of the duration (a playing system keeps playing).
    void Play(bool withChildren);
    void Play() { Play(true); }
    /// Stops emitting; particles alive live out their lifetime unless cleared.
    void Stop(bool withChildren, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Stop() { Stop(true); }
    void StopAndClear() { Stop(true, ParticleStopBehavior::StopEmittingAndClear); }
    /// Removes every particle alive (emission goes on if playing).
    void Clear(bool withChildren);
    void Clear() { Clear(true); }
    /// Emits `count` particles at once, playing or not (as many as the pool has room for).
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    /// Playing or with particles alive (children too, `withChildren`).
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return alive_; }
    /// Seconds into the current pass of the duration.
    float time() const { return time_; }

    /// Texture of each particle: a sprite path ("fx/spark"); "" for flat squares.
    void SetSprite(const std::string& spritePath);
    const std::string& spritePath() const { return spritePath_; }

    void OnEnable() override;
    void OnDisable() override;
    void Advance(float dt, float unscaledDt) override;
    void Draw(RenderBatch& batch, const RenderView& view) override;

private:
    struct Particle {
        Vec2 position, velocity;  // world or local units, by simulationSpace
        float age, lifetime, size, rotation;
        Color color;
    };
    void EnsurePool();
    void EmitParticles(int count);
    void Finish();
    std::vector<ParticleSystem*> Children() const;

    std::vector<Particle> pool_;
    int alive_ = 0;
    float time_ = 0;
    float emitAccumulator_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    std::string spritePath_;
    std::shared_ptr<const Sprite> sprite_;
};

}  // namespace pepper
