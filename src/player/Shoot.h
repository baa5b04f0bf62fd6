#pragma once
// The tongue. A tap sends its tip flying from the character toward the tapped point; when the tip
// meets the map, a mob or an enemy projectile it sticks, and every physics step a spring-like force
// pulls the character toward it (and a hooked body toward the character). The rope wraps around the
// corners of box-shaped map blocks and unwraps when the way is clear, so the pull always acts along
// the rope's last straight segment.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace pepper {

template <class T>
class Fields;
class Collider2D;
class LineRenderer;
class Rigidbody2D;

class Shoot : public Component {
public:
    static constexpr const char* TYPE_NAME = "Shoot";
    static void Reflect(Fields<Shoot>& f);

    static constexpr float MAX_DISTANCE = 300.f;
    static Shoot* instance;
    static const std::vector<std::string> movingHookedLayers;
    static const std::vector<std::string> hookableLayers;
    static const std::vector<std::string> lineBreakLayers;
    static int hookableLayerMask();
    static int lineBreakLayerMask();

    enum ForceMode { Off = 0, Static = 1, Dynamic = 2 };

    // Template settings (tunable at run time).
    float shootSpeed = 40;
    float elasticity = 5;
    float baseElasticity = 20;
    int forceMode = Dynamic;
    float smoothElasticity = 0.5f;

    // Run-time state.
    Ref<SceneObject> source;
    Ref<Rigidbody2D> sourceRigidbody;
    std::optional<Vec2> direction;
    Ref<LineRenderer> lineRenderer;
    /// Rope wrap points, from the tip end to the character end.
    std::vector<Vec3> middlePoints;
    Vec3 positionOffset;
    Ref<Transform> connectedTransform;
    Ref<Rigidbody2D> connectedTransformRigidbody;
    Vec3 previousSourcePosition;
    Vec3 previousPosition;
    float currentSmoothElasticity = 0;
    /// Raised when the tip hooks.
    std::vector<std::function<void()>> OnConnected;
    /// The layer lists as masks, resolved once when created.
    int hookableMask = 0, lineBreakMask = 0, movingHookedMask = 0;

    void Init(SceneObject* source);
    /// Shoots the tongue toward `target` (world point).
    void Grap(Vec2 target);
    /// Hides the tongue and forgets what it hooked.
    void Stop();
    bool IsConnectedTo(const Transform* t) const;
    bool isHooked() const { return static_cast<bool>(connectedTransform); }
    /// The rope point the character is pulled toward: the last wrap point, or the tip.
    Vec3 LastPoint() const;
    /// The rope point a hooked body is pulled toward: the first wrap point, or the character.
    Vec3 FirstPoint() const;
    /// Tip, wrap points, character.
    std::vector<Vec3> GetAllPoints() const;
    float GetTotalDistance() const;

    /// The force the pull applies at rope length `length` after `smoothed` seconds of pull.
    float PullForce(float length, float smoothed) const;

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    /// Draws the rope from where the tip and the character are drawn (interpolated bodies
    /// included) through the wrap points.
    void LateUpdate() override;
    void OnDestroy() override;

    // The rope's geometry, public for tests.
    static std::vector<Vec2> GetEdges(const Collider2D* collider);
    static Vec2 ProjectPointOnLine(Vec2 a, Vec2 b, Vec2 p);

private:
    std::vector<Collider2D*> LinecastAll(Vec2 from, Vec2 to) const;
    bool LineIntersect(Vec2 a, Vec2 b) const;
    void ResetRope();
    void MoveTip();
    void ApplyPull();
    void UpdateWrapPoints();
    /// Sweeps the rope's free end from `previousEnd` to `end` about `pivot` and adds the corners it
    /// meets (at the tip end when `atTip`). True when the segment pivot → end crosses a collider.
    bool Wrap(Vec2 pivot, Vec2 previousEnd, Vec2 end, bool atTip);
    void RemoveSlack(Vec2 tip, Vec2 source, bool keepTipEnd, bool keepSourceEnd);
    Vec3 TipPosition() const;
    void SetTipPosition(Vec3 p);
    Vec3 SourcePosition() const;
};

}  // namespace pepper
