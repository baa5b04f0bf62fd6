#include "fx/Speedlines.h"

#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "screens/IPhoneX.h"

namespace pepper {

Speedlines* Speedlines::instance = nullptr;

void Speedlines::Reflect(Fields<Speedlines>&) {}

void Speedlines::Awake() {
    instance = this;
    gameObject()->SetActive(false);
    // On a tall screen the lines are widened so that they still reach past its sides.
    if (IPhoneX::isWideScreen()) transform()->SetLocalScale({1.5f, 1, 1});
}

void Speedlines::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace pepper
