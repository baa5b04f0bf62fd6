#pragma once
// The level select "LevelSelect": one horizontally scrolled page per available world, each with
// its ten level buttons; pages snap into place, and each world's backdrop, decor and title slide
// and fade with the scroll. Also the character selector, the medal counter and the Home button.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace pepper {

template <class T>
class Fields;
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class SceneObject;
class ScrollRectSnap;
class Text;

class Levels : public Component {
public:
    static constexpr const char* TYPE_NAME = "Levels";
    static void Reflect(Fields<Levels>& f);

    static constexpr int PAGES = 5;
    static constexpr int CHARACTERS = 4;

    /// Vertical slide of a world's decor, as a fraction of the decor's height.
    float tween = 0.25f;
    /// Per page (index 0 = world 1): decor, page, jump button, backdrop and fixed title group.
    /// The first decor's width is the page width.
    std::vector<Ref<RectTransform>> decor;
    std::vector<Ref<RectTransform>> world;
    std::vector<Ref<Button>> button;
    std::vector<Ref<Image>> bg;
    std::vector<Ref<CanvasGroup>> fixedLevel;
    Ref<RectTransform> content;
    Ref<Button> previousPsButton, nextPsButton, homeButton;
    /// Parent of the character preview; it always holds exactly one.
    Ref<RectTransform> psPlaceHolder;
    Ref<SceneObject> questionMark;
    Ref<SceneObject> pouf;
    Ref<ScrollRectSnap> scrollRectSnap;
    Ref<Text> medalText;
    Ref<Image> allMedalsSprite, giftSprite;

    Vec3 position[PAGES];
    float ratio[PAGES] = {};
    int selectedPs = 0;
    int availableWorlds = 1;

    /// The page to open on (1..5, 0 = the newest); survives scene loads.
    static int startOnWorld;

    void GoTo(int world);
    void OnHome();
    void PreviousPS();
    void NextPS();
    void UpdateSelectedPs(bool addPouf);
    /// The page width (the first decor's width).
    float PageWidth() const;
    /// Page visibilities for the strip's local x and page width `w` (1 on its own position, 0 one
    /// page away; page 1 stays 1 to its left and page 5 to its right).
    static void Ratios(float x, float w, float out[PAGES]);
    static void SetPosition(RectTransform* decor, float ratio, float tween, Vec3 base, bool reverse);
    static void SetAlpha(Image* image, float ratio);
    static void SetAlpha(CanvasGroup* group, float ratio);

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void UpdatePages();
};

}  // namespace pepper
