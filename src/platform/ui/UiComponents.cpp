/*
 * Makes the interface component types known to the component system through a single call.
 */
#include "platform/ui/UiComponents.h"

#include "platform/core/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ClickCounter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Outline.h"
#include "platform/ui/PageDots.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"

namespace pepper {

// Register is a template named with each component type, so this file has to see a declaration of
// every one; a new component needs its header included above as well as a line here.
void RegisterUiComponents() {
    Register<Transform>();
    Register<RectTransform>();
    Register<Canvas>();
    Register<CanvasGroup>();
    Register<Image>();
    Register<Text>();
    Register<Shadow>();
    Register<Outline>();
    Register<Mask>();
    Register<Button>();
    Register<ScrollRect>();
    Register<GridLayoutGroup>();
    Register<ClickCounter>();
    Register<PageDots>();
}

}  // namespace pepper
