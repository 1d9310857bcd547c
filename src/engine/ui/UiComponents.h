#pragma once

namespace engine {

// Template fields of the UI toolkit: Canvas, CanvasScaler, CanvasGroup,
// RectMask, RectTransform, Image, RawImage, BlockingGraphic, Text, Outline,
// Shadow, Button, PointerListener, ScrollRect, LayoutGroup and EventSystem.
// Field names are the members' names; enums by their names ("Filled").
void RegisterUiComponents();

}  // namespace engine
