#pragma once
// A player that plays through the input layer only: it looks at the arena the way a person looks
// at the screen and taps screen points, one tap to shoot the tongue and the next to let go. It
// pulls mobs into the character (which punches and kicks them into the walls) and swings off the
// walls toward mobs it cannot reach. Seeded, so a run repeats exactly. A tool for us: it proves
// levels winnable and measures them.

#include <cstdint>
#include <optional>
#include <random>

#include "platform/core/Input.h"

namespace pepper {

class Mob;

class Bot : public InputSource {
public:
    explicit Bot(uint64_t seed);
    void Poll(long long frameIndex, const InputFrame& previous, InputFrame& frame) override;

    /// Taps the bot has made.
    int taps() const { return taps_; }
    /// Frames in which the bot used the power gesture.
    int powers() const { return powers_; }

private:
    // One decision per frame: where to tap, if at all.
    bool Decide(Vec2& worldPoint);
    /// A result panel is up: where to tap its Retry button, if it is time.
    bool PressRetry(Vec2& screenPoint);
    const Mob* Target() const;
    /// No map piece between the two points.
    bool ClearLine(Vec2 from, Vec2 to) const;

    std::mt19937_64 rng_;
    int taps_ = 0;
    int powers_ = 0;
    bool releasePending_ = false;
    Vec2 releaseAt_;
    /// Frames since the tongue went out, and since the last tap.
    int tongueFrames_ = 0;
    int sinceTap_ = 1000;
    /// How long to hang on before letting go, frames; drawn at each shot.
    int holdFrames_ = 30;
    int mapMask_ = 0;
    int panelFrames_ = 0;
    std::optional<Vec2> lastPosition_;
    // Progress toward the current target: the nearest it has come, and frames since.
    const Mob* lastTarget_ = nullptr;
    float closest_ = 0;
    int stuckFrames_ = 0;
    Vec2 previousVelocity_;
};

}  // namespace pepper
