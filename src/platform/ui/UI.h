#pragma once
// UI: canvases of anchored rectangles with images, rich-text labels and buttons, hit testing
// of touches, and immediate-mode overlay labels.

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIMesh.h"
#include "platform/ui/UISystem.h"

namespace engine {

// Registers the UI components with their asset fields (and the render types they use).
// Idempotent; the app calls it at start-up, tests in their fixture.
void RegisterUITypes();

}  // namespace engine
