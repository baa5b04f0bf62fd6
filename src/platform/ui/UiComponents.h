#pragma once
// Registration of the interface layer's component types: RectTransform, Canvas, CanvasGroup,
// Image, Text, Shadow, Outline, Mask, Button, ScrollRect, GridLayoutGroup, and the "Widgets"
// scene's demonstration components ClickCounter and PageDots.

namespace pepper {

void RegisterUiComponents();

}  // namespace pepper
