#pragma once
// Propagates one height to the rectangle of every interface image under this object (inactive
// ones included); widths are kept.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace pepper {

template <class T>
class Fields;
class Image;

class GlobalHeight : public Component {
public:
    static constexpr const char* TYPE_NAME = "GlobalHeight";
    static void Reflect(Fields<GlobalHeight>& f);

    /// Canvas units (the rectangles' size delta y).
    float height = 0;
    /// The value the images last received.
    float appliedHeight = 0;
    /// Collected when created.
    std::vector<Ref<Image>> images;

    /// Sets `height` and applies it now.
    void Apply(float value);

    void Awake() override;
    void LateUpdate() override;

private:
    void ApplyIfChanged();
};

}  // namespace pepper
