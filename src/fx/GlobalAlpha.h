#pragma once
// Propagates one alpha to every interface image under this object (inactive ones included), so a
// whole panel fades with one value that code or an animation drives.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace pepper {

template <class T>
class Fields;
class Image;

class GlobalAlpha : public Component {
public:
    static constexpr const char* TYPE_NAME = "GlobalAlpha";
    static void Reflect(Fields<GlobalAlpha>& f);

    float alpha = 1;
    /// The value the images last received.
    float appliedAlpha = 1;
    /// Collected when created.
    std::vector<Ref<Image>> images;

    /// Sets `alpha` and applies it now.
    void Apply(float ratio);

    void Awake() override;
    void LateUpdate() override;

private:
    void ApplyIfChanged();
};

}  // namespace pepper
