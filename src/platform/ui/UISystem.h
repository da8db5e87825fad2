#pragma once
// UISystem: the UI service. After the frame's updates it turns presses and releases (the
// frame's touches, plus pointer events injected by code) into hit tests on the canvases and
// clicks on buttons; it also knows the screen size every canvas scales to.

#include "platform/core/Math.h"
#include "platform/core/Signal.h"
#include "platform/object/EngineSystem.h"
#include "platform/object/Ref.h"
#include "platform/ui/PointerEvent.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class Button;
class Canvas;
class Graphic;
class RectTransform;
class TextLabel;

class UISystem final : public EngineSystem {
public:
    // Adopts the canvases and labels that are already live.
    UISystem();
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // None until the app (or a test) adds it: engine.AddSystem<UISystem>(SystemOrder::UI).
    static UISystem* Instance();

    void OnFrameBegin() override;  // immediate-mode labels cleared, screen size checked
    void OnLateUpdate() override;  // presses and releases handled

    // The screen in pixels: what SetScreenSize fixed, else the input module's Screen.
    Vector2 screenSize() const;
    void SetScreenSize(const Vector2& pixels);
    void ClearScreenSizeOverride();
    // Raised at the start of a frame when the screen size differs from the last frame's.
    Signal<Vector2>& screenSizeChanged() { return screenSizeChanged_; }

    // Pointer events from code, handled with the frame's touches in the next OnLateUpdate.
    void InjectPointer(const PointerEvent& event);
    // A press and a release at one screen point (pixels, origin lower-left), as a quick tap.
    void Tap(const Vector2& screenPoint, int pointerId = 0);
    // Whether the frame's touches from the input module are handled (on by default).
    void SetReadsTouches(bool on) { readsTouches_ = on; }

    // The topmost raycast target under a screen point: canvases from the highest sorting order
    // down, and within one the last drawn first. Inactive objects, disabled graphics, graphics
    // that are not raycast targets and subtrees whose canvas group blocks no raycasts are looked
    // through. None when nothing is hit.
    Graphic* Raycast(const Vector2& screenPoint) const;
    // The button that would take a press there: the nearest live Button on or above the hit graphic.
    Button* ButtonAt(const Vector2& screenPoint) const;
    // The centre of an element's rect in screen pixels (origin lower-left), where a finger taps it;
    // none when the element is under no canvas.
    std::optional<Vector2> ScreenPointOf(const RectTransform& element) const;
    // A live, interactable button whose click calls a method of that name (bound in its asset),
    // and that a tap at its centre would reach (no other screen over it); none when there is no such
    // button. For pilots and tests that tap what a player would.
    Button* TappableButtonCalling(std::string_view method) const;

    // Every live canvas in draw order (sorting order, then the order they were enabled).
    // A renderer draws the root ones (Canvas::isRootCanvas); nested ones draw within them.
    const std::vector<Canvas*>& canvases() const;
    // Every live text label; those not under a canvas (IsWorldSpace) are drawn in the 3D world.
    const std::vector<TextLabel*>& labels() const { return labels_; }

    // Called by the components as they become live and stop being live.
    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);
    void Add(TextLabel* label);
    void Remove(TextLabel* label);
    void Add(Button* button);
    void Remove(Button* button);  // constant time
    // Every live button, in no particular order.
    const std::vector<Button*>& buttons() const { return buttons_; }
    void MarkCanvasOrderDirty() { canvasOrderDirty_ = true; }

private:
    struct CanvasEntry {
        Canvas* canvas = nullptr;
        std::uint64_t sequence = 0;
    };
    struct Press {
        int pointerId = 0;
        Ref<Button> button;
    };

    void ReadTouches();
    void Handle(const PointerEvent& event);
    Press* FindPress(int pointerId);
    void SortCanvases() const;

    std::optional<Vector2> screenOverride_;
    Vector2 lastScreen_{0, 0};
    Signal<Vector2> screenSizeChanged_;
    bool readsTouches_ = true;

    std::vector<PointerEvent> pending_;
    std::vector<PointerEvent> handling_;
    std::vector<Press> presses_;

    mutable std::vector<CanvasEntry> canvasEntries_;
    mutable std::vector<Canvas*> canvases_;
    mutable bool canvasOrderDirty_ = false;
    std::uint64_t nextSequence_ = 1;
    std::vector<TextLabel*> labels_;
    std::vector<Button*> buttons_;
    mutable std::vector<Graphic*> scratch_;
    mutable std::vector<Button*> buttonScratch_;
};

}  // namespace engine
