#pragma once
// Registration of the interface layer's component types (RectTransform, Canvas, Image, Text,
// Button, Mask, ScrollRect, GridLayoutGroup, CanvasGroup, Shadow, Outline, ClickCounter).

namespace pepper {

void RegisterUiComponents();

}  // namespace pepper
