/*
 * Turns touches and injected pointer events into button clicks, once per frame. Events wait in
 * pending_ until OnLateUpdate passes them in order to Handle, which keeps one press per pointer id
 * and asks ButtonAt what lies under the point; ButtonAt builds on Raycast, which walks the sorted
 * canvases from the top. Live canvases, labels and buttons are held as raw pointers, so each must
 * be removed before it is destroyed. The const queries share mutable scratch vectors and the
 * lazily sorted canvas list, so they must not run concurrently.
 */
#include "platform/ui/UISystem.h"

#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeInfo.h"
#include "platform/object/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GUI.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

#include <algorithm>

namespace engine {

namespace {
UISystem* g_instance = nullptr;
constexpr size_t kMaxPointers = 10;
}  // namespace

UISystem::UISystem() {
    // The newest system becomes the instance; the destructor clears the pointer only while it
    // still refers to the system being destroyed.
    g_instance = this;
    pending_.reserve(32);
    handling_.reserve(32);
    presses_.reserve(kMaxPointers);
    canvasEntries_.reserve(32);
    canvases_.reserve(32);
    labels_.reserve(256);
    buttons_.reserve(64);
    buttonScratch_.reserve(64);
    scratch_.reserve(512);
    // Seeding the size here keeps the first frame from raising screenSizeChanged for a size that
    // never changed.
    lastScreen_ = screenSize();
    // Picks up components that went live before this system existed. Add ignores one that is
    // already listed, so a second registration does no harm.
    if (World::Exists()) {
        std::vector<Canvas*> canvases;
        GameObject::FindObjectsOfType(canvases);
        for (Canvas* c : canvases) {
            if (c->isActiveAndEnabled()) Add(c);
        }
        std::vector<TextLabel*> labels;
        GameObject::FindObjectsOfType(labels);
        for (TextLabel* l : labels) {
            if (l->isActiveAndEnabled()) Add(l);
        }
        std::vector<Button*> buttons;
        GameObject::FindObjectsOfType(buttons);
        for (Button* b : buttons) {
            if (b->isActiveAndEnabled()) Add(b);
        }
    }
}

UISystem::~UISystem() {
    // Add refuses a button whose index is not negative, so a stale index would keep it out of a
    // later system.
    for (Button* b : buttons_) b->liveIndex_ = -1;
    if (g_instance == this) g_instance = nullptr;
}

UISystem* UISystem::Instance() { return g_instance; }

Vector2 UISystem::screenSize() const {
    if (screenOverride_) return *screenOverride_;
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// screenSize() reports the new value at once, but screenSizeChanged waits for the next
// OnFrameBegin.
void UISystem::SetScreenSize(const Vector2& pixels) { screenOverride_ = pixels; }

void UISystem::ClearScreenSizeOverride() { screenOverride_.reset(); }

void UISystem::OnFrameBegin() {
    GUI::BeginFrame();
    const Vector2 now = screenSize();
    if (now != lastScreen_) {
        lastScreen_ = now;
        screenSizeChanged_(now);
    }
}

void UISystem::OnLateUpdate() {
    // Touches are appended behind events injected since the last frame, so the injected ones are
    // handled first.
    if (readsTouches_) ReadTouches();
    // Handlers may inject more; those wait for the next frame.
    std::swap(pending_, handling_);
    // Looping over pending_ itself would break when a handler's InjectPointer made the vector
    // reallocate. The clear below leaves an empty buffer for the next swap.
    for (const PointerEvent& e : handling_) Handle(e);
    handling_.clear();
}

void UISystem::ReadTouches() {
    // Other phases are dropped: a press depends only on where it starts and ends.
    for (const Touch& t : Input::touches()) {
        if (t.phase == TouchPhase::Began) {
            pending_.push_back({t.fingerId, t.position, PointerPhase::Down});
        } else if (t.phase == TouchPhase::Ended) {
            pending_.push_back({t.fingerId, t.position, PointerPhase::Up});
        } else if (t.phase == TouchPhase::Canceled) {
            pending_.push_back({t.fingerId, t.position, PointerPhase::Cancel});
        }
    }
}

void UISystem::InjectPointer(const PointerEvent& event) { pending_.push_back(event); }

// Both events land in the same queue, so one OnLateUpdate presses and releases the button.
void UISystem::Tap(const Vector2& screenPoint, int pointerId) {
    InjectPointer({pointerId, screenPoint, PointerPhase::Down});
    InjectPointer({pointerId, screenPoint, PointerPhase::Up});
}

// The pointer refers into presses_ and is valid only until that vector next grows or shrinks.
UISystem::Press* UISystem::FindPress(int pointerId) {
    for (Press& p : presses_) {
        if (p.pointerId == pointerId) return &p;
    }
    return nullptr;
}

void UISystem::Handle(const PointerEvent& event) {
    Press* press = FindPress(event.pointerId);
    if (event.phase == PointerPhase::Down) {
        if (press) {
            // A second Down without an Up reuses the entry, so the earlier button must be let go
            // first.
            if (Button* old = press->button.Get()) old->SetPressed(false);
        } else {
            // With ten pointers held, an eleventh Down is ignored; its later Up finds no press and
            // is ignored too.
            if (presses_.size() >= kMaxPointers) return;
            presses_.push_back({event.pointerId, {}});
            press = &presses_.back();
        }
        Button* hit = ButtonAt(event.position);
        // A press that hits nothing usable is still recorded, with an empty ref, so sliding onto a
        // button and releasing there does not click it.
        press->button = hit && hit->IsInteractable() ? Ref<Button>(hit) : Ref<Button>();
        if (Button* b = press->button.Get()) b->SetPressed(true);
        return;
    }
    if (!press) return;
    Button* pressed = press->button.Get();
    // Erasing invalidates press, which is why the button was fetched first. The entry is gone
    // before Click runs, so the pointer is already free by then.
    presses_.erase(presses_.begin() + (press - presses_.data()));
    if (!pressed) return;
    pressed->SetPressed(false);
    // A click needs the release over the very button that took the press.
    if (event.phase == PointerPhase::Up && ButtonAt(event.position) == pressed) pressed->Click();
}

Graphic* UISystem::Raycast(const Vector2& screenPoint) const {
    // The list is in draw order, so walking it backwards meets the topmost canvas first; the
    // graphics below are walked the same way.
    const std::vector<Canvas*>& list = canvases();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const Canvas& canvas = **it;
        if (!canvas.isRootCanvas()) continue;
        // The point is converted for each canvas, because HitTest gets it in that canvas's space.
        const Vector2 point = canvas.ScreenToCanvas(screenPoint);
        canvas.CollectGraphics(scratch_);
        for (auto g = scratch_.rbegin(); g != scratch_.rend(); ++g) {
            Graphic& graphic = **g;
            if (!graphic.raycastTarget() || !graphic.isActiveAndEnabled()) continue;
            if (!CanvasGroup::AllowsRaycasts(graphic.gameObject())) continue;
            if (graphic.HitTest(point)) return &graphic;
        }
    }
    return nullptr;
}

std::optional<Vector2> UISystem::ScreenPointOf(const RectTransform& element) const {
    const Canvas* root = nullptr;
    for (const GameObject* go = &element.gameObject(); go != nullptr; go = go->ParentObject()) {
        // Overwritten at each canvas on the way up, so the outermost one remains.
        if (const Canvas* canvas = go->GetComponent<Canvas>()) root = canvas;
    }
    if (root == nullptr) return std::nullopt;
    return root->CanvasToScreen(element.canvasRect().center());
}

namespace {
bool CallsMethod(const Button& button, std::string_view method) {
    for (const EventList::Binding& binding : button.onClick.bindings()) {
        // Bindings with no resolved method or a missing target do not count, even if the button
        // has others.
        if (binding.method != nullptr && binding.method->name == method && binding.target.Get() != nullptr) return true;
    }
    return false;
}
}  // namespace

Button* UISystem::TappableButtonCalling(std::string_view method) const {
    buttonScratch_.clear();
    for (Button* button : buttons_) {
        if (!button->IsInteractable() || !CallsMethod(*button, method)) continue;
        const auto* rect = button->gameObject().GetComponent<RectTransform>();
        const std::optional<Vector2> point = rect != nullptr ? ScreenPointOf(*rect) : std::nullopt;
        // Hit testing the centre is what proves the button reachable: a graphic covering it makes
        // ButtonAt return something else.
        if (point && ButtonAt(*point) == button) buttonScratch_.push_back(button);
    }
    if (buttonScratch_.size() <= 1) return buttonScratch_.empty() ? nullptr : buttonScratch_.front();
    // Several qualify (rare): the first in hierarchy order, as a walk of the scenes meets them.
    Button* first = nullptr;
    // The order of buttons_ cannot settle the tie, since Remove moves the last button into the
    // freed slot.
    GameObject::VisitWorld(
        [&](GameObject& go) {
            for (const auto& c : go.components()) {
                for (Button* b : buttonScratch_) {
                    if (b == c.get()) first = b;
                }
                if (first != nullptr) return false;
            }
            return true;
        },
        false);
    return first;
}

// Climbs from the hit graphic, so touching a label inside a button finds that button. The topmost
// graphic decides alone: if no button is on or above it, nothing beneath is tried. A button that
// is not interactable is still returned, and Handle then refuses the press.
Button* UISystem::ButtonAt(const Vector2& screenPoint) const {
    const Graphic* hit = Raycast(screenPoint);
    if (!hit) return nullptr;
    for (const GameObject* go = &hit->gameObject(); go != nullptr; go = go->ParentObject()) {
        for (const auto& component : go->components()) {
            auto* b = ComponentCast<Button>(component.get());
            if (b && b->isActiveAndEnabled()) return b;
        }
        // Checked after the components, so a button on the root canvas object itself still counts.
        if (const Canvas* c = go->GetComponent<Canvas>(); c && c->isRootCanvas()) break;
    }
    return nullptr;
}

// The returned list is rebuilt in place by a later call after a change, so do not hold iterators
// across Add or Remove.
const std::vector<Canvas*>& UISystem::canvases() const {
    if (canvasOrderDirty_) SortCanvases();
    return canvases_;
}

void UISystem::SortCanvases() const {
    // Insertion sort: a handful of canvases, and no allocation (std::stable_sort may allocate).
    const auto before = [](const CanvasEntry& a, const CanvasEntry& b) {
        const int oa = a.canvas->sortingOrder(), ob = b.canvas->sortingOrder();
        // Equal orders fall back to the sequence: orders 0, 5, 0 with sequences 1, 2, 3 sort to
        // sequences 1, 3, 2.
        return oa != ob ? oa < ob : a.sequence < b.sequence;
    };
    for (size_t i = 1; i < canvasEntries_.size(); ++i) {
        for (size_t j = i; j > 0 && before(canvasEntries_[j], canvasEntries_[j - 1]); --j) {
            std::swap(canvasEntries_[j], canvasEntries_[j - 1]);
        }
    }
    canvases_.clear();
    for (const CanvasEntry& e : canvasEntries_) canvases_.push_back(e.canvas);
    canvasOrderDirty_ = false;
}

void UISystem::Add(Canvas* canvas) {
    for (const CanvasEntry& e : canvasEntries_) {
        if (e.canvas == canvas) return;
    }
    // A canvas removed and added again gets a new sequence and so moves on top of others with its
    // sorting order.
    canvasEntries_.push_back({canvas, nextSequence_++});
    canvasOrderDirty_ = true;
}

void UISystem::Remove(Canvas* canvas) {
    std::erase_if(canvasEntries_, [canvas](const CanvasEntry& e) { return e.canvas == canvas; });
    // canvases_ still holds the removed pointer until the rebuild, so readers must go through
    // canvases().
    canvasOrderDirty_ = true;
}

void UISystem::Add(TextLabel* label) {
    if (std::find(labels_.begin(), labels_.end(), label) == labels_.end()) labels_.push_back(label);
}

void UISystem::Remove(TextLabel* label) { std::erase(labels_, label); }

// liveIndex_ is the button's slot in buttons_, or -1 when it is not listed.
void UISystem::Add(Button* button) {
    if (button->liveIndex_ >= 0) return;
    button->liveIndex_ = static_cast<int>(buttons_.size());
    buttons_.push_back(button);
}

void UISystem::Remove(Button* button) {
    const int index = button->liveIndex_;
    if (index < 0 || static_cast<size_t>(index) >= buttons_.size() || buttons_[static_cast<size_t>(index)] != button) return;
    // The last button fills the gap: removing A from [A, B, C] gives [C, B], with C's index now 0.
    // When the button is itself last, it is briefly given its own index again, so the reset to -1
    // must come last.
    buttons_[static_cast<size_t>(index)] = buttons_.back();
    buttons_[static_cast<size_t>(index)]->liveIndex_ = index;
    buttons_.pop_back();
    button->liveIndex_ = -1;
}

}  // namespace engine
