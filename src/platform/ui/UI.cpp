/*
 * Registers the render types and then the UI components with the reflection system in a single
 * call.
 */
#include "platform/ui/UI.h"

#include "platform/render/Render.h"

namespace engine {

void RegisterUITypes() {
    RegisterRenderTypes();  // sprites and materials
    RectTransform::Reflect();
    Canvas::Reflect();
    CanvasGroup::Reflect();
    Graphic::Reflect();
    Image::Reflect();
    TextLabel::Reflect();
    Button::Reflect();
}

}  // namespace engine
