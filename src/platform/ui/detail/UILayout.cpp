/*
 * Computes an object's transform and rect in canvas space. ResolveLayout collects the ancestors,
 * takes the highest canvas's size as the first parent rect, then applies each node below it down
 * to the object. Each ApplyNode step reads its parent's result from the layout and replaces it
 * with its own, so the order must stay top down.
 */
#include "platform/ui/detail/UILayout.h"

#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>

namespace engine::detail {

namespace {

constexpr int kMaxDepth = 64;

struct Chain {
    std::array<const GameObject*, kMaxDepth> nodes{};  // the object first, its ancestors after
    int count = 0;
    int canvasIndex = -1;  // the highest node carrying a Canvas
};

Chain Ancestry(const GameObject& object) {
    Chain chain;
    for (const GameObject* go = &object; go != nullptr; go = go->ParentObject()) {
        // The walk starts at the object, so the cut drops the topmost ancestors, possibly
        // including the canvas.
        if (chain.count == kMaxDepth) {
            static bool warned = false;
            if (!warned)
                Log::Warning("UI object '{}' is nested deeper than {} levels; its layout is cut there", object.name(),
                             kMaxDepth);
            warned = true;
            break;
        }
        if (go->GetComponent<Canvas>()) chain.canvasIndex = chain.count;
        chain.nodes[static_cast<size_t>(chain.count++)] = go;
    }
    return chain;
}

void ApplyNode(const GameObject& go, NodeLayout& layout) {
    const Transform& t = go.transform();
    Vector2 pivotPoint{t.localPosition().x, t.localPosition().y};
    Rect own;
    if (const RectTransform* rt = RectTransform::Of(go)) {
        const Rect& parent = layout.rect;
        const Vector2 a0 = parent.min() + rt->anchorMin() * parent.size();
        const Vector2 a1 = parent.min() + rt->anchorMax() * parent.size();
        // With a parent 200 wide starting at 0, anchors 0 and 1, sizeDelta -20 and pivot 0.5, the
        // width is 180, the pivot lands at 100 and the own rect runs from -90 to 90.
        const Vector2 size = (a1 - a0) + rt->sizeDelta();
        pivotPoint += a0 + (a1 - a0) * rt->pivot() + rt->anchoredPosition();
        own = Rect(-rt->pivot() * size, size);
    }
    layout.toCanvas = layout.toCanvas * glm::translate(Matrix4(1.0f), Vector3(pivotPoint, t.localPosition().z)) *
                      glm::mat4_cast(t.localRotation()) * glm::scale(Matrix4(1.0f), t.localScale());
    // A node without a RectTransform hands its children a default Rect to anchor to.
    layout.rect = own;
}

}  // namespace

NodeLayout ResolveLayout(const GameObject& object) {
    const Chain chain = Ancestry(object);
    NodeLayout layout;
    int start = chain.count - 1;
    if (chain.canvasIndex >= 0) {
        const GameObject& root = *chain.nodes[static_cast<size_t>(chain.canvasIndex)];
        layout.canvas = root.GetComponent<Canvas>();
        layout.rect = Rect({0, 0}, layout.canvas->size());
        // The canvas node's own transform is skipped. If the object is that canvas, start is -1
        // and the result is the identity with the full canvas rect.
        start = chain.canvasIndex - 1;
    }
    for (int i = start; i >= 0; --i) ApplyNode(*chain.nodes[static_cast<size_t>(i)], layout);
    return layout;
}

Canvas* RootCanvasOf(const GameObject& object) {
    Canvas* found = nullptr;
    for (const GameObject* go = &object; go != nullptr; go = go->ParentObject()) {
        if (Canvas* c = go->GetComponent<Canvas>()) found = c;
    }
    return found;
}

}  // namespace engine::detail
