#include "fx/Speedlines.h"

#include "platform/core/Fields.h"

namespace pepper {

Speedlines* Speedlines::instance = nullptr;

void Speedlines::Reflect(Fields<Speedlines>&) {}

void Speedlines::Awake() {
    instance = this;
    gameObject()->SetActive(false);
}

void Speedlines::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace pepper
