/*
 * Plays the reveal of an unlocked reward as one long routine. Display opens the overlay with a
 * bouncing gift and a drum roll, waits for a tap, swaps the gift for the reward's picture or a
 * substitute, waits for another tap and clears up. Spin turns the light burst alongside until
 * Display stops it. The reward's path also selects the caption, character and jingle, by the codes
 * found in it.
 */
#include "screens/NewReward.h"

#include "fx/AudioUtils.h"
#include "fx/BigSpeedlines.h"
#include "platform/core/Fields.h"
#include "platform/core/Input.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/Gift.h"

namespace pepper {

NewReward* NewReward::instance = nullptr;

namespace {
constexpr float REVEAL_GUARD = 0.5f;
constexpr float CLOSE_SECONDS = 0.2f;

/// The character a world unlock brings, from its picture's code: "cs" 1, "gn" 2, "rs" 3; the
/// whole cast ("all", the endless mode) is stood in for by the last one.
int CharacterFor(const std::string& path) {
    // The search covers the whole path, folders included, and the first match wins. A path with
    // none of the codes gives 0, the first character.
    if (path.find("all") != std::string::npos) return 3;
    if (path.find("rs") != std::string::npos) return 3;
    if (path.find("gn") != std::string::npos) return 2;
    if (path.find("cs") != std::string::npos) return 1;
    return 0;
}
/// The jingle's "player" parameter: 4 for the endless mode, else the new character's world code.
int JinglePlayer(const std::string& path) {
    // Unlike CharacterFor, this tells "all" (4) from "rs" (3), and falls back to 1.
    if (path.find("all") != std::string::npos) return 4;
    if (path.find("rs") != std::string::npos) return 3;
    if (path.find("gn") != std::string::npos) return 2;
    return 1;
}
}  // namespace

void NewReward::Reflect(Fields<NewReward>& f) {
    f.Field("gift", &NewReward::gift)
        .Field("ps", &NewReward::ps)
        .Field("text", &NewReward::text)
        .Field("flash", &NewReward::flash)
        .Field("overlay", &NewReward::overlay)
        .Field("psHolder", &NewReward::psHolder);
}

void NewReward::Awake() {
    instance = this;
    // Hidden from the beginning, so isShown is false until Display runs.
    if (overlay) overlay->SetActive(false);
}

void NewReward::OnDestroy() {
    // The drum roll loops until the first tap, so it may still be sounding if the scene goes away
    // in mid-reveal.
    m_drumLp.Stop(StopMode::Immediate);
    m_drumLp.Release();
    if (instance == this) instance = nullptr;
}

bool NewReward::isShown() const {
    return overlay && overlay->activeSelf();
}

std::string NewReward::Caption(const std::string& newReward, bool forNewPs) {
    const bool last = newReward.find("all") != std::string::npos;
    if (forNewPs)
        return last ? "World complete!\nEndless mode unlocked!" : "World complete!\nNew character unlocked!";
    return "New attack skin unlocked!";
}

// Never finishes by itself; Display keeps the handle and stops it. The angle grows by 40 per real
// second, whatever the time scale, so half a second adds 20.
Routine NewReward::Spin() {
    for (float angle = 0;; angle += 40 * Time::unscaledDeltaTime()) {
        if (flash) flash->transform()->SetLocalAngle(angle);
        co_await NextFrame();
    }
}

// The path is taken by value because the routine waits for taps long after the caller's string may
// be gone.
Routine NewReward::Display(std::string newReward, bool forNewPs) {
    m_drumLp = AudioUtils::Play(Sounds::uiVictoryDrumroll, false);
    if (text) text->text = Caption(newReward, forNewPs);
    if (overlay) overlay->SetActive(true);
    if (gift) gift->Bounce();
    if (ps) ps->gameObject()->SetActive(false);
    if (text) text->gameObject()->SetActive(false);
    if (flash) flash->gameObject()->SetActive(true);
    if (BigSpeedlines::instance) BigSpeedlines::instance->Display();
    RoutineHandle spin = StartRoutine(Spin());
    // Lets a frame pass so the tap that led here is not also read as the tap that opens the gift.
    co_await NextFrame();
    co_await Until([] { return Input::GetMouseButtonDown(0); });
    m_drumLp.Stop(StopMode::Immediate);
    m_drumLp.Release();
    AudioUtils::Play(Sounds::uiVictoryDrumrollEnd, false);

    const bool last = newReward.find("all") != std::string::npos;
    // Detaching the child lowers childCount at once, so the loop ends even if Destroy removes the
    // object later.
    if (psHolder)
        while (psHolder->transform()->childCount() > 0) {
            SceneObject* old = psHolder->transform()->GetChild(0)->gameObject();
            old->transform()->SetParent(nullptr, false);
            World::Current()->Destroy(old);
        }
    // Three cases in order: the reward's own picture if the sprite exists, else the new character
    // for a world unlock, else a plain medal.
    if (ps && SpriteLibrary::Exists(newReward)) {
        ps->SetSprite(newReward);
        RectTransform* r = ps->gameObject()->GetComponent<RectTransform>();
        // The picture for "all" keeps the pivot stored in its sprite; other pictures are centred.
        if (r && ps->sprite()) r->SetPivot(last ? ps->sprite()->pivot : Vec2{0.5f, 0.5f});
        ps->SetNativeSize();
        ps->gameObject()->SetActive(true);
    } else if (psHolder && forNewPs) {
        // No picture drawn for this reward yet: the new character itself stands in.
        SceneObject* proto =
            Resources::Load("Prefabs/LevelSelect/ps" + std::to_string(CharacterFor(newReward)));
        SceneObject* preview = World::Current()->Instantiate(proto);
        preview->transform()->SetParent(psHolder->transform(), false);
        preview->SetActive(true);
    } else if (ps) {
        ps->SetSprite("ui/medal");
        ps->SetNativeSize();
        ps->gameObject()->SetActive(true);
    }
    if (flash) {
        flash->gameObject()->SetActive(false);
        flash->gameObject()->SetActive(true);
    }
    if (text) text->gameObject()->SetActive(true);
    if (gift) {
        gift->Stop();
        gift->gameObject()->SetActive(false);
    }
    if (forNewPs)
        AudioUtils::Play(Sounds::musicJingleNewWorld, false, "player",
                         static_cast<float>(JinglePlayer(newReward)));
    else
        AudioUtils::Play(Sounds::musicJingleNewRecord, false);
    if (BigSpeedlines::instance) BigSpeedlines::instance->Transition();
    // Taps are polled only after this wait, so a quick double tap on the gift does not close the
    // picture unseen. Real time is used so the wait also passes while the game's time is stopped.
    co_await RealSeconds(REVEAL_GUARD);
    co_await Until([] { return Input::GetMouseButtonDown(0); });
    if (BigSpeedlines::instance) BigSpeedlines::instance->Hide();
    if (flash) flash->gameObject()->SetActive(false);
    // The burst goes first and the picture stays a moment longer; isShown remains true until the
    // overlay is hidden at the end.
    co_await RealSeconds(CLOSE_SECONDS);
    StopRoutine(spin);
    if (psHolder)
        while (psHolder->transform()->childCount() > 0) {
            SceneObject* old = psHolder->transform()->GetChild(0)->gameObject();
            old->transform()->SetParent(nullptr, false);
            World::Current()->Destroy(old);
        }
    if (overlay) overlay->SetActive(false);
}

}  // namespace pepper
