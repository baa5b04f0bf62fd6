#include "screens/SingleLoadingScreen.h"

#include <algorithm>
#include <chrono>

#include "fx/AudioUtils.h"
#include "platform/core/Fields.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "progress/Save.h"
#include "screens/LoadingScreen.h"

namespace pepper {

void SingleLoadingScreen::Reflect(Fields<SingleLoadingScreen>& f) {
    f.Field("left", &SingleLoadingScreen::left)
        .Field("right", &SingleLoadingScreen::right)
        .Field("badge", &SingleLoadingScreen::badge)
        .Field("duration", &SingleLoadingScreen::duration, Range::NonNegative(60))
        .Method("Complete", &SingleLoadingScreen::Complete);
}

void SingleLoadingScreen::Awake() {
    gameObject()->SetActive(false);
}

void SingleLoadingScreen::Place(float closed) {
    // Each half sits off-screen beyond its own edge when open and meets the other in the middle.
    const float open = 1 - closed;
    if (RectTransform* l = left.get()) l->SetAnchoredPosition({-l->size().x * open, 0});
    if (RectTransform* r = right.get()) r->SetAnchoredPosition({r->size().x * open, 0});
    if (RectTransform* b = badge.get()) {
        const float s = std::clamp((closed - 0.6f) / 0.4f, 0.f, 1.f);
        b->transform()->SetLocalScale({s, s, 1});
    }
}

Routine SingleLoadingScreen::Slide(bool closing) {
    float t = 0;
    Place(closing ? 0.f : 1.f);
    while (running) {
        co_await NextFrame();
        t += Time::unscaledDeltaTime();
        const float k = duration > 0 ? std::clamp(t / duration, 0.f, 1.f) : 1.f;
        // Ease out when closing (a thump as the halves meet), ease in when opening.
        const float eased = closing ? 1 - (1 - k) * (1 - k) : 1 - k * k;
        Place(eased);
        if (k >= 1) Complete();
    }
}

Routine SingleLoadingScreen::LoadCoroutine(std::string sceneName) {
    gameObject()->SetActive(true);
    running = true;
    AudioUtils::Play(Sounds::uiPannelClose, false);
    co_await Slide(true);
    AudioUtils::Play(Sounds::uiPannelGrobs, false);

    Save::LazySerialize();

    const auto requested = std::chrono::steady_clock::now();
    co_await SceneManager::LoadScene(sceneName)->Wait();
    // The wait resumes after the new scene's first Start and Update: its first frame.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - requested).count();
    if (LoadingScreen::exists()) LoadingScreen::instance()->lastSceneSeconds = seconds;
    // The scene swap has released the templates the old scene alone used.

    running = true;
    AudioUtils::Play(Sounds::uiPannelOpen, false);
    co_await Slide(false);
    gameObject()->SetActive(false);
}

}  // namespace pepper
