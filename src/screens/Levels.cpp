/*
 * Drives the level selection screen from one number, the x of content. Start sizes and places the
 * pages, connects the buttons and scrolls to startOnWorld; from then on UpdatePages turns that x
 * into one visibility ratio per page every frame and applies it to the decor, backdrops, titles
 * and pages. GoTo touches none of those: it gives ScrollRectSnap a target and the ratios follow
 * the strip. The character selector runs beside this and writes an available choice to Save.
 */
#include "screens/Levels.h"

#include <algorithm>
#include <cmath>

#include "fx/AudioUtils.h"
#include "platform/core/Fields.h"
#include "platform/core/Input.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/Save.h"
#include "screens/IPhoneX.h"
#include "screens/LevelButton.h"
#include "screens/LoadingScreen.h"
#include "screens/ScrollRectSnap.h"

namespace pepper {

int Levels::startOnWorld = 0;

namespace {
constexpr float WIDE_SCREEN_SCALE = 0.8f;
constexpr float POUF_SECONDS = 0.35f;

// Null for an index outside the list as well as for an empty reference, so content may fill fewer
// than PAGES entries and callers need a single check.
template <class T>
T* At(const std::vector<Ref<T>>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)].get() : nullptr;
}
}  // namespace

void Levels::Reflect(Fields<Levels>& f) {
    f.Field("tween", &Levels::tween, Range::Between(-10, 10))
        .Field("decor", &Levels::decor)
        .Field("world", &Levels::world)
        .Field("button", &Levels::button)
        .Field("bg", &Levels::bg)
        .Field("fixedLevel", &Levels::fixedLevel)
        .Field("content", &Levels::content)
        .Field("previousPsButton", &Levels::previousPsButton)
        .Field("nextPsButton", &Levels::nextPsButton)
        .Field("homeButton", &Levels::homeButton)
        .Field("psPlaceHolder", &Levels::psPlaceHolder)
        .Field("questionMark", &Levels::questionMark)
        .Field("pouf", &Levels::pouf)
        .Field("scrollRectSnap", &Levels::scrollRectSnap)
        .Field("medalText", &Levels::medalText)
        .Field("allMedalsSprite", &Levels::allMedalsSprite)
        .Field("giftSprite", &Levels::giftSprite);
}

float Levels::PageWidth() const {
    // Start lays the pages out with this width and UpdatePages divides by it, so both must read
    // the same value; 1920 is used when there is no first decor.
    RectTransform* d = At(decor, 0);
    return d ? d->size().x : 1920.f;
}

void Levels::Start() {
    // The analytics client resumes sending here once it exists.
    for (int k = 0; k < PAGES; ++k)
        if (RectTransform* d = At(decor, k)) position[k] = d->transform()->localPosition();

    Save* save = Save::instance();
    const int medals = save->GetMedalCount();
    if (medalText)
        medalText->text = std::to_string(medals) + "/" + std::to_string(save->GetNextRewardMedalCount());
    if (allMedalsSprite) allMedalsSprite->gameObject()->SetActive(medals == Save::TOTAL_MEDAL);
    if (giftSprite) giftSprite->gameObject()->SetActive(medals != Save::TOTAL_MEDAL);

    // The index becomes part of a prefab name in UpdateSelectedPs, so a saved value outside 0..3
    // is pulled back into range first.
    selectedPs = std::clamp(save->GetPreferredPlayer(), 0, CHARACTERS - 1);
    availableWorlds = save->GetAvailableWorldCount();
    // The endless page arrives with its own screen; until then the strip ends with world 4.
    if (startOnWorld == 0 || startOnWorld > availableWorlds) startOnWorld = availableWorlds;

    const float w = PageWidth();
    if (content) {
        content->SetSizeDelta({w * static_cast<float>(availableWorlds), content->sizeDelta().y});
        // Pages are laid side by side, each as wide as the screen.
        for (int k = 0; k < PAGES; ++k)
            if (RectTransform* page = At(world, k)) {
                page->SetSizeDelta({w, page->sizeDelta().y});
                // Page centres sit half a page in from the left end of the strip: with w = 1920,
                // page 1 is at 960 and page 3 at 4800.
                page->SetAnchoredPosition({w * (static_cast<float>(k) + 0.5f), page->anchoredPosition().y});
            }
    }
    if (scrollRectSnap) scrollRectSnap->SetScreenCount(availableWorlds);

    // Buttons and grid cells shrink by the same factor, so the spacing between the buttons keeps
    // its proportion to their size.
    if (IPhoneX::isWideScreen() && content) {
        for (LevelButton* b : content->gameObject()->GetComponentsInChildren<LevelButton>(true)) {
            Vec3 s = b->transform()->localScale();
            b->transform()->SetLocalScale({s.x * WIDE_SCREEN_SCALE, s.y * WIDE_SCREEN_SCALE, s.z});
        }
        for (GridLayoutGroup* g : content->gameObject()->GetComponentsInChildren<GridLayoutGroup>(true))
            g->cellSize = g->cellSize * WIDE_SCREEN_SCALE;
    }

    // k is captured by value because the click comes long after the loop variable is gone; GoTo
    // counts worlds from 1.
    for (int k = 0; k < PAGES; ++k)
        if (Button* b = At(button, k)) b->onClick.AddListener([this, k] { GoTo(k + 1); });
    if (previousPsButton) previousPsButton->onClick.AddListener([this] { PreviousPS(); });
    if (nextPsButton) nextPsButton->onClick.AddListener([this] { NextPS(); });
    if (homeButton) homeButton->onClick.AddListener([this] { OnHome(); });

    // Opening the screen shows the saved character without the selection sound or the puff.
    UpdateSelectedPs(false);
    // Moves the strip left until the chosen page's centre is at 0: for world 3 and w = 1920 that
    // is 1920 * (0.5 - 3) = -4800, the negative of that page's own x.
    if (content)
        content->SetAnchoredPosition(
            {w * (0.5f - static_cast<float>(startOnWorld)), content->anchoredPosition().y});
    // Runs last because it needs the resting decor positions recorded at the top of Start, the
    // world count and the strip's x; it also hides the other pages before the first frame.
    UpdatePages();
}

void Levels::Update() {
    if (Input::GetKeyDown(Key::Escape)) OnHome();
}

void Levels::LateUpdate() {
    UpdatePages();
}

// t runs from 0 on page 1 to 1 on page 5, a quarter per page, so a factor of 4 makes each ratio
// fall from 1 to 0 over one page. With w = 1920 and x = -1920, halfway between pages 1 and 2, t is
// 0.125 and both ratios are 0.5. The first and last formulas have no fabs, which keeps the end
// pages at 1 when the strip is pulled past its ends.
void Levels::Ratios(float x, float w, float out[PAGES]) {
    const float t = (-x - w / 2) / (4 * w);
    out[0] = Clamp01(1 - 4 * t);
    out[1] = Clamp01(1 - 4 * std::fabs(t - 0.25f));
    out[2] = Clamp01(1 - 4 * std::fabs(t - 0.5f));
    out[3] = Clamp01(1 - 4 * std::fabs(t - 0.75f));
    out[4] = Clamp01(4 * (t - 0.75f));
}

void Levels::UpdatePages() {
    if (!content) return;
    Ratios(content->anchoredPosition().x, PageWidth(), ratio);
    // At most one ratio can exceed 0.5. Exactly halfway none does, and startOnWorld keeps the page
    // it had.
    for (int k = 0; k < PAGES; ++k)
        if (ratio[k] > 0.5f) {
            startOnWorld = k + 1;
            break;
        }
    for (int k = 0; k < PAGES; ++k) {
        const bool available = k == 0 || availableWorlds >= k + 1;
        // An unavailable world is held at 0 even if the strip is dragged past the last open page,
        // so its art never shows through.
        const float r = available ? ratio[k] : 0.f;
        SetPosition(At(decor, k), r, tween, position[k], k == PAGES - 1);
        SetAlpha(At(bg, k), r);
        SetAlpha(At(fixedLevel, k), r);
        if (RectTransform* page = At(world, k))
            page->gameObject()->SetActive(available && !Approximately(ratio[k], 0.f));
    }
}

// Slides the decor away from its resting place as its page leaves. The offset is always taken from
// base, not from the current position, so repeated calls do not add up. With a height of 400,
// tweenAmount 0.25 and r = 0.5 it moves 50 up, or 50 down when reverse is set, as it is for the
// last page.
void Levels::SetPosition(RectTransform* d, float r, float tweenAmount, Vec3 base, bool reverse) {
    if (!d) return;
    if (Approximately(r, 0.f)) {
        d->gameObject()->SetActive(false);
        return;
    }
    d->gameObject()->SetActive(true);
    const float dy = (1 - r) * d->size().y * tweenAmount;
    d->transform()->SetLocalPosition({base.x, reverse ? base.y - dy : base.y + dy, base.z});
}

// A fully faded image is switched off rather than left at alpha 0.
void Levels::SetAlpha(Image* image, float r) {
    if (!image) return;
    image->color.a = r;
    image->gameObject()->SetActive(!Approximately(r, 0.f));
}

void Levels::SetAlpha(CanvasGroup* group, float r) {
    if (!group) return;
    group->alpha = r;
    group->gameObject()->SetActive(!Approximately(r, 0.f));
}

// startOnWorld doubles as the page now in view, since UpdatePages keeps it current. A jump to that
// page does nothing, not even a sound; a world still locked gets the refusal sound. ScrollRectSnap
// is given a page index counted from 0.
void Levels::GoTo(int w) {
    if (w <= availableWorlds) {
        if (w == startOnWorld) return;
        if (scrollRectSnap) scrollRectSnap->SetTargetH(w - 1);
        AudioUtils::Play(Sounds::uiBtnScroll, false);
        return;
    }
    AudioUtils::Play(Sounds::uiBtnScrollNo, false);
}

void Levels::OnHome() {
    if (LoadingScreen::Load("Main")) AudioUtils::Play(Sounds::uiBtnHome, false);
}

// Wraps round, so going back from character 0 selects character 3.
void Levels::PreviousPS() {
    selectedPs = selectedPs == 0 ? CHARACTERS - 1 : selectedPs - 1;
    UpdateSelectedPs(true);
}

void Levels::NextPS() {
    selectedPs = selectedPs == CHARACTERS - 1 ? 0 : selectedPs + 1;
    UpdateSelectedPs(true);
}

// Replaces the preview with the prefab of selectedPs. Characters not yet available can be looked
// at, but appear as a black shape with the question mark and leave the saved preference as it was.
void Levels::UpdateSelectedPs(bool addPouf) {
    if (addPouf) AudioUtils::Play(Sounds::uiGrobSelection, false);
    if (psPlaceHolder) {
        Transform* holder = psPlaceHolder->transform();
        if (holder->childCount() > 0) {
            SceneObject* old = holder->GetChild(0)->gameObject();
            // Out of the way at once: the holder always holds exactly one preview.
            old->transform()->SetParent(nullptr, false);
            old->SetActive(false);
            World::Current()->Destroy(old);
        }
        SceneObject* proto = Resources::Load("Prefabs/LevelSelect/ps" + std::to_string(selectedPs));
        SceneObject* preview = World::Current()->Instantiate(proto);
        preview->name = proto->name;
        preview->transform()->SetParent(holder, false);
        preview->SetActive(true);
        Save* save = Save::instance();
        const bool available = save->IsPlayerAvailable(selectedPs);
        if (available) {
            save->SetPreferredPlayer(selectedPs);
        } else {
            for (Image* i : preview->GetComponentsInChildren<Image>(true)) i->color = Color::Black();
        }
        if (questionMark) questionMark->SetActive(!available);
    }
    if (pouf) {
        pouf->SetActive(addPouf);
        if (addPouf) {
            pouf->transform()->SetAsLastSibling();
            // The routine outlives this statement but the lambda object does not, so nothing is
            // captured: the object comes in as a parameter, which the coroutine frame keeps. Over
            // 0.35 s the puff grows from 0.6 to 1.6 and fades out; halfway it is at scale 1.1 and
            // alpha 0.5.
            StartRoutine([](SceneObject* p) -> Routine {
                Ref<SceneObject> keep = p;
                float t = 0;
                while (keep && t < POUF_SECONDS) {
                    const float k = t / POUF_SECONDS;
                    keep->transform()->SetLocalScale({0.6f + k, 0.6f + k, 1});
                    if (Image* i = keep->GetComponent<Image>()) i->color.a = 1 - k;
                    co_await NextFrame();
                    t += Time::unscaledDeltaTime();
                }
                if (keep) keep->SetActive(false);
            }(pouf.get()));
        }
    }
}

}  // namespace pepper
