#pragma once
// UILayout: resolves where a UI object sits in canvas space, walking from its root canvas down
// (the math is written out in RectTransform.h).

#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace engine::detail {

struct NodeLayout {
    Matrix4 toCanvas{1.0f};  // the object's local space to canvas space
    Rect rect;               // the object's own rect in its local space
    Canvas* canvas = nullptr;
};

NodeLayout ResolveLayout(const GameObject& object);
// The highest Canvas among the object and its ancestors.
Canvas* RootCanvasOf(const GameObject& object);

}  // namespace engine::detail
