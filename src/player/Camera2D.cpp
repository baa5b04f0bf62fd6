/*
 * Moves and zooms the level camera by the character's speed, holds the view inside the bounds and
 * adds shake. LateUpdate works on `position`, the unshaken point, and writes the transform last,
 * so shake does not feed back into the follow. UpdateOverride suspends following and zooming while
 * fitting to the bounds goes on, and Shake queues entries in `shakes` that run until their timers
 * pass zero. Awake has to come first, as it sets the aspect ratio that zoom values are converted
 * with.
 */
#include "player/Camera2D.h"

#include "screens/SettingsPanel.h"

#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "player/Player.h"

namespace pepper {

Camera2D* Camera2D::instance = nullptr;

namespace {
// Zoom values are expressed against a 4:3 screen.
constexpr float REFERENCE_ASPECT = 4.f / 3.f;
}  // namespace

void Camera2D::Reflect(Fields<Camera2D>& f) {
    f.Field("followChangeSpeed", &Camera2D::followChangeSpeed, Range::NonNegative(1e4))
        .Field("followMinSmoothTime", &Camera2D::followMinSmoothTime, Range::NonNegative(100))
        .Field("followMaxSmoothTime", &Camera2D::followMaxSmoothTime, Range::NonNegative(100))
        .Field("sizeSmoothTime", &Camera2D::sizeSmoothTime, Range::NonNegative(100))
        .Field("minZoom", &Camera2D::minZoom, Range::Positive(Range::WORLD_EXTENT))
        .Field("maxZoom", &Camera2D::maxZoom, Range::Positive(Range::WORLD_EXTENT))
        .Field("bounds", &Camera2D::bounds, Range::Position())
        .Field("distanceShakeReduction", &Camera2D::distanceShakeReduction, Range::NonNegative(1e4));
}

Camera2D::ShakeData::ShakeData(float intensity_, float duration_, bool smooth_, std::optional<Vec2> position_)
    : intensity(intensity_), duration(duration_), smooth(smooth_), timer(duration_) {
    if (position_) position = Vec3{position_->x, position_->y, 0};
}

void Camera2D::Awake() {
    instance = this;
    cam = GetComponent<Camera>();
    aspectRatio = (cam ? cam->aspect() : 16.f / 9.f) / REFERENCE_ASPECT;
    initialSizeSmoothTime = sizeSmoothTime;
    // Reset reads `aspectRatio` and `initialSizeSmoothTime`, so both are set before it.
    Reset();
}

void Camera2D::OnDestroy() {
    if (instance == this) instance = nullptr;
}

float Camera2D::GetOrthoSize() const {
    return (cam ? cam->orthographicSize : 0.f) * aspectRatio;
}

// Divides out the screen shape: at 16:9 `aspectRatio` is 1.333, so zoom 15 gives an orthographic
// size of 11.25 and a half width of 20, the same half width as on 4:3.
void Camera2D::SetOrthoSize(float size) {
    if (cam) cam->orthographicSize = size / aspectRatio;
}

void Camera2D::Reset() {
    SetEnabled(true);
    if (cam) cam->SetEnabled(true);
    sizeVelocity = 0;
    overrideActive = false;
    followVelocity = {};
    position = transform()->position();
    shakes.clear();
    SetOrthoSize(minZoom);
    sizeSmoothTime = initialSizeSmoothTime;
    currentFollowSmoothTime = followMinSmoothTime;
    StopAllRoutines();
}

// The view must already fit the bounds, as only one side per axis is corrected. With x from 0 to
// 100 and a half width of 20, 5 becomes 20 and 95 becomes 80.
Vec3 Camera2D::FitPosition(Vec3 p) const {
    float h = cam ? cam->orthographicSize : 0.f;
    float w = h * (cam ? cam->aspect() : 1.f);
    if (bounds.xMin() > p.x - w)
        p.x = bounds.xMin() + w;
    else if (bounds.xMax() < p.x + w)
        p.x = bounds.xMax() - w;
    if (bounds.yMin() > p.y - h)
        p.y = bounds.yMin() + h;
    else if (bounds.yMax() < p.y + h)
        p.y = bounds.yMax() - h;
    return p;
}

void Camera2D::UpdateOverride(bool active, std::optional<float> newFollowSmoothTime) {
    sizeVelocity = 0;
    overrideActive = active;
    followVelocity = {};
    if (newFollowSmoothTime) currentFollowSmoothTime = *newFollowSmoothTime;
}

bool Camera2D::IsVisible(const Transform* tr) const {
    if (!cam || !tr) return false;
    Vec3 v = cam->WorldToViewportPoint(tr->position());
    return VIEWPORT_RECT.Contains({v.x, v.y});
}

void Camera2D::Shake(float duration, float intensity, bool smooth, std::optional<Vec3> pos) {
    // Turned off in the settings by players who are sensitive to it.
    if (!SettingsPanel::ScreenShakeOn()) return;
    std::optional<Vec2> at;
    if (pos) at = Vec2{pos->x, pos->y};
    shakes.emplace_back(std::min(intensity, MAX_SHAKE_INTENSITY), duration, smooth, at);
}

void Camera2D::LateUpdate() {
    const float dt = Time::deltaTime();
    Player* player = Player::instance;
    Vec2 playerPos = player ? player->transform()->position2D() : Vec2{};

    if (!overrideActive && player) {
        float speed = player->r2D ? player->r2D->velocity().Length() : 0.f;
        float t = player->maxSpeed > 0 ? Clamp01(speed / player->maxSpeed) : 0.f;
        // With the defaults 0.15 and 0, half of top speed gives a target of 0.075.
        float target = followMinSmoothTime + (followMaxSmoothTime - followMinSmoothTime) * t;
        currentFollowSmoothTime += (target - currentFollowSmoothTime) * Clamp01(dt * followChangeSpeed);
        currentFollowSmoothTime = std::max(0.f, currentFollowSmoothTime);
        position = SmoothDamp(position, {playerPos.x, playerPos.y, position.z}, followVelocity,
                              currentFollowSmoothTime, dt);
        SetOrthoSize(
            SmoothDamp(GetOrthoSize(), minZoom + t * (maxZoom - minZoom), sizeVelocity, sizeSmoothTime, dt));
    }

    // Fit into the bounds, also under override. Empty bounds mean none: fitting the view into a
    // zero rectangle would shrink it to nothing.
    const bool hasBounds = bounds.width > 0 && bounds.height > 0;
    if (cam && hasBounds) {
        // Caps the raw size, not the zoom value: bounds of 40 by 40 at 16:9 allow at most 11.25,
        // as the width runs out before the height.
        float size =
            std::min({cam->orthographicSize, bounds.height / 2.f, bounds.width / 2.f / cam->aspect()});
        cam->orthographicSize = size;
    }
    if (hasBounds) position = FitPosition(position);

    // Runs backwards so an erase does not shift entries still to be checked.
    for (int i = static_cast<int>(shakes.size()) - 1; i >= 0; --i)
        if (shakes[i].timer < 0) shakes.erase(shakes.begin() + i);

    // An override shows the plain position and leaves the timers standing, so a shake still in the
    // list goes on afterwards.
    if (overrideActive || shakes.empty()) {
        transform()->SetPosition(position);
        return;
    }
    float strongest = 0;
    for (auto& s : shakes) {
        // A smooth shake fades with its time left: intensity 2 over 1 second is 1 halfway through.
        float current = s.smooth ? (s.duration > 0 ? s.timer / s.duration : 0.f) * s.intensity : s.intensity;
        if (s.position)
            current = std::max(0.f, current - Distance(playerPos, s.position->xy()) * distanceShakeReduction);
        s.timer -= dt;
        strongest = std::max(strongest, current);
    }
    // Shakes do not add up; the strongest one counts, and a time scale of 0 stills it.
    float m = strongest * Time::timeScale();
    transform()->SetPosition(position + Vec3{Random::Range(-m, m), Random::Range(-m, m), 0});
}

}  // namespace pepper
