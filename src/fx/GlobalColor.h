#pragma once
// Propagates one colour to every interface image under this object (inactive ones included).

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace pepper {

template <class T>
class Fields;
class Image;

class GlobalColor : public Component {
public:
    static constexpr const char* TYPE_NAME = "GlobalColor";
    static void Reflect(Fields<GlobalColor>& f);

    Color color = Color::White();
    /// The value the images last received.
    Color appliedColor = Color::White();
    /// Collected when created.
    std::vector<Ref<Image>> images;

    /// Sets `color` and applies it now.
    void Apply(Color c);

    void Awake() override;
    void LateUpdate() override;

private:
    void ApplyIfChanged();
};

}  // namespace pepper
