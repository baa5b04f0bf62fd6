#pragma once
// The credits scene: who made the game and what it is built with. Home (or Escape) goes back to
// the home screen.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace pepper {

template <class T>
class Fields;
class Button;

class Credits : public Component {
public:
    static constexpr const char* TYPE_NAME = "Credits";
    static void Reflect(Fields<Credits>& f);

    Ref<Button> homeButton;

    void OnHome();

    void Start() override;
    void Update() override;
};

}  // namespace pepper
