/*
 * Common ground for the UI tests. SetUp registers the component types, adds the UI system and
 * fixes the screen; tests then build from the top down, a canvas first and elements beneath it. A
 * fixture with its own SetUp has to call this one before building, because the system pointer is
 * null until then.
 */
#pragma once
// UIScene: an engine with the UI service on a fixed screen, and helpers that build canvases and
// anchored elements in a line each.

#include <gtest/gtest.h>

#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/ui/UI.h"

namespace engine::testing {

// Tests fill this by position, so the order of the fields matters. Left at its defaults, it is a
// 100×100 box centred on its parent.
struct Layout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0, 0};
    Vector2 size{100, 100};
};

class UIScene : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUITypes();
        ui = &engine.AddSystem<UISystem>(SystemOrder::UI);
        // Keeps expected rects independent of the input module's default screen of 540×960.
        ui->SetScreenSize({1080, 1920});
    }

    Canvas* MakeCanvas(const char* name, int order = 0) {
        auto* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        auto* canvas = go->AddComponent<Canvas>();
        canvas->SetSortingOrder(order);
        return canvas;
    }

    // The parent may be any component; just its transform is used.
    static GameObject* MakeElement(const char* name, Component& parent, const Layout& layout = {}) {
        auto* go = GameObject::Create(name, &parent.transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors(layout.anchorMin, layout.anchorMax);
        rt->SetPivot(layout.pivot);
        rt->SetAnchoredPosition(layout.position);
        rt->SetSizeDelta(layout.size);
        return go;
    }
    static GameObject* MakeElement(const char* name, GameObject* parent, const Layout& layout = {}) {
        return MakeElement(name, parent->transform(), layout);
    }

    static Image* MakeImage(const char* name, Component& parent, const Layout& layout = {}) {
        return MakeElement(name, parent, layout)->AddComponent<Image>();
    }
    static Image* MakeImage(const char* name, GameObject* parent, const Layout& layout = {}) {
        return MakeImage(name, parent->transform(), layout);
    }

    void Frame() { engine.Step(1.0f / 60); }

    Engine engine;
    UISystem* ui = nullptr;
};

// Compares side by side with an absolute tolerance, so a failure names the side that is off.
inline void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.width, expected.width, tolerance) << "width";
    EXPECT_NEAR(actual.height, expected.height, tolerance) << "height";
}

}  // namespace engine::testing
