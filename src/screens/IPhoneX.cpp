/*
 * Answers whether the screen is tall, caching the first result in static fields, and keeps the
 * component's object alive across scene loads.
 */
#include "screens/IPhoneX.h"

#include <algorithm>

#include "platform/core/Input.h"
#include "platform/core/World.h"

namespace pepper {

bool IPhoneX::isWideScreen_ = false;
bool IPhoneX::isCached_ = false;

bool IPhoneX::IsWide(int width, int height) {
    const int shorter = std::min(width, height), longer = std::max(width, height);
    // 1125 by 2436 gives 0.46 and counts as wide; 1080 by 1920 gives 0.56 and does not.
    return longer > 0 && static_cast<float>(shorter) / static_cast<float>(longer) < 0.5f;
}

bool IPhoneX::isWideScreen() {
    if (!isCached_) {
        isWideScreen_ = IsWide(Screen::width(), Screen::height());
        isCached_ = true;
    }
    return isWideScreen_;
}

void IPhoneX::ResetForTests() {
    isCached_ = false;
}

void IPhoneX::Awake() {
    World::Current()->DontDestroyOnLoad(gameObject());
}

}  // namespace pepper
