// Every screen prefab laid out on the shapes a player brings — a 9:16 and a taller 9:19.5 phone,
// a 3:4 tablet and a wide desktop window — as authored (what starts shown), its vertical
// placements for the screen's shape applied: no button or text reaches off the screen, and none
// covers another. And every text drawn straight over the 3D view has an outline or a shadow.

#include <gtest/gtest.h>

#include "ScreenTestTypes.h"
#include "platform/input/InputModule.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/UI.h"
#include "util/ScreenRatioPositioner.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

struct ScreenShape {
    const char* name;
    Vector2 size;
};
const ScreenShape kShapes[] = {{"9:16 phone", {1080, 1920}},
                               {"9:19.5 phone", {1080, 2340}},
                               {"3:4 tablet", {1536, 2048}},
                               {"wide desktop window", {1600, 900}}};

// A button or a text a player must see whole.
struct Element {
    std::string path;
    const GameObject* object = nullptr;
    Rect rect;
};

std::vector<std::string> ScreenPrefabs() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(LANES_SOURCE_ASSET_DIR) /
                                                                 "prefabs" / "screens")) {
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The game scene's canvas component, as authored.
nlohmann::json GameSceneCanvas() {
    std::ifstream in(std::filesystem::path(LANES_SOURCE_ASSET_DIR) / "scenes" / "CycleTest.json");
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    std::function<const nlohmann::json*(const nlohmann::json&)> find = [&](const nlohmann::json& node) -> const nlohmann::json* {
        if (node.is_object() && node.value("type", "") == "Canvas") return &node;
        if (!node.is_structured()) return nullptr;
        for (const auto& child : node) {
            if (const nlohmann::json* found = find(child)) return found;
        }
        return nullptr;
    };
    const nlohmann::json* canvas = find(scene);
    return canvas != nullptr ? *canvas : nlohmann::json::object();
}

bool IsWithin(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* o = object; o != nullptr; o = o->ParentObject()) {
        if (o == ancestor) return true;
    }
    return false;
}

class ScreenLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.emplace();
        app->AddSystem<engine::InputSystem>(engine::SystemOrder::Input,
                                            std::make_unique<engine::HeadlessInput>(engine::ScreenMetrics{1080, 1920, 160.0f}));
        ui = &app->AddSystem<engine::UISystem>(engine::SystemOrder::UI);
        RegisterScreenTestTypes();
        GameObject* canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvas = canvasObject->AddComponent<engine::Canvas>();
        // Scaled as the game scene's canvas scales the screens.
        const nlohmann::json authored = GameSceneCanvas();
        ASSERT_TRUE(authored.contains("referenceResolution")) << "assets/scenes/CycleTest.json has no Canvas";
        canvas->SetReferenceResolution({authored["referenceResolution"][0].get<float>(),
                                        authored["referenceResolution"][1].get<float>()});
        canvas->SetMatchWidthOrHeight(authored.value("matchWidthOrHeight", 0.5f));
        if (authored.value("screenMatchMode", "") == "Expand") canvas->SetScreenMatchMode(engine::ScreenMatchMode::Expand);
    }
    void TearDown() override { app.reset(); }

    // The prefab's shown buttons and texts (a text on a button goes with its button), its own
    // inactive flag aside: a screen starts hidden until shown.
    void Collect(const GameObject& object, const std::string& path, std::vector<Element>& out, bool root) const {
        if (!root && !object.activeSelf()) return;
        const auto* rect = RectTransform::Of(object);
        const bool button = object.GetComponent<engine::Button>() != nullptr;
        const auto* label = object.GetComponent<engine::TextLabel>();
        if (rect != nullptr && (button || (label != nullptr && !label->text().empty()))) {
            out.push_back({path, &object, rect->canvasRect()});
            if (button) return;
        }
        for (int i = 0; i < object.transform().childCount(); ++i) {
            const GameObject& child = object.transform().GetChild(i)->gameObject();
            Collect(child, path + "/" + child.name(), out, false);
        }
    }

    // What ScreenRatioPositioner does when the screen is shown, for every one in the prefab.
    static void PlaceForShape(GameObject& object, Vector2 screen) {
        if (const auto* placer = object.GetComponent<ScreenRatioPositioner>()) {
            auto* rect = RectTransform::Of(object);
            rect->SetAnchoredPosition({rect->anchoredPosition().x,
                                       ScreenRatioPositioner::PlacedY(rect->anchoredPosition().y, placer->posY3x4, screen)});
        }
        for (int i = 0; i < object.transform().childCount(); ++i) PlaceForShape(object.transform().GetChild(i)->gameObject(), screen);
    }

    std::optional<engine::Engine> app;
    engine::UISystem* ui = nullptr;
    engine::Canvas* canvas = nullptr;
};

TEST_F(ScreenLayoutTest, EveryScreenKeepsItsButtonsAndTextsOnTheScreenAndApart) {
    const std::vector<std::string> prefabs = ScreenPrefabs();
    ASSERT_GE(prefabs.size(), 10u) << "the screen prefabs are not found under " << LANES_SOURCE_ASSET_DIR;
    constexpr float kSlack = 1.0f;  // canvas units, for rounding
    for (const std::string& name : prefabs) {
        for (const ScreenShape& shape : kShapes) {
            SCOPED_TRACE(name + " on a " + shape.name);
            ui->SetScreenSize(shape.size);
            const auto prefab = engine::Prefab::Load("screens/" + name);
            ASSERT_NE(prefab, nullptr) << "assets/prefabs/screens/" << name << ".json";
            GameObject* screen = engine::Instantiate(*prefab, &canvas->transform());
            ASSERT_NE(screen, nullptr);
            PlaceForShape(*screen, shape.size);
            std::vector<Element> elements;
            Collect(*screen, name, elements, true);
            EXPECT_FALSE(elements.empty()) << "nothing to press or read";
            const Rect bounds(0, 0, canvas->size().x, canvas->size().y);
            // A button over the whole screen is a tap-anywhere catcher, not a button one sees.
            std::erase_if(elements, [&](const Element& e) {
                return e.rect.width >= bounds.width - kSlack && e.rect.height >= bounds.height - kSlack;
            });
            for (const Element& e : elements) {
                EXPECT_TRUE(e.rect.xMin() >= bounds.xMin() - kSlack && e.rect.yMin() >= bounds.yMin() - kSlack &&
                            e.rect.xMax() <= bounds.xMax() + kSlack && e.rect.yMax() <= bounds.yMax() + kSlack)
                    << e.path << " reaches off the screen: (" << e.rect.xMin() << ", " << e.rect.yMin() << ")–("
                    << e.rect.xMax() << ", " << e.rect.yMax() << ") on " << bounds.width << "×" << bounds.height;
            }
            for (std::size_t i = 0; i < elements.size(); ++i) {
                for (std::size_t j = i + 1; j < elements.size(); ++j) {
                    const Element& a = elements[i];
                    const Element& b = elements[j];
                    if (IsWithin(a.object, b.object) || IsWithin(b.object, a.object)) continue;
                    const float w = std::min(a.rect.xMax(), b.rect.xMax()) - std::max(a.rect.xMin(), b.rect.xMin());
                    const float h = std::min(a.rect.yMax(), b.rect.yMax()) - std::max(a.rect.yMin(), b.rect.yMin());
                    EXPECT_FALSE(w > kSlack && h > kSlack) << a.path << " and " << b.path << " overlap by " << w << "×" << h;
                }
            }
            engine::Object::DestroyImmediate(screen);
        }
    }
}

// Texts on a solid panel or a button's face read by their own colour; the rest sit on the moving
// 3D view, light or dark, and need a rim or a shadow. A panel is solid under what is drawn after
// it (depth first, as the canvas draws) inside its rectangle.
void ExpectReadableOverTheView(const GameObject& object, const std::string& path, bool onButton,
                               std::vector<Rect>& solids) {
    onButton = onButton || object.GetComponent<engine::Button>() != nullptr;
    const auto* rect = RectTransform::Of(object);
    if (const auto* label = object.GetComponent<engine::TextLabel>(); label != nullptr && rect != nullptr && !onButton) {
        const Vector2 centre = rect->canvasRect().center();
        const bool onSolid = std::any_of(solids.begin(), solids.end(), [&](const Rect& r) { return r.Contains(centre); });
        EXPECT_TRUE(onSolid || label->outlineWidth() > 0.0f || label->shadowColor().a > 0.0f)
            << path << " is drawn over the 3D view with neither outline nor shadow";
    }
    if (const auto* image = object.GetComponent<engine::Image>(); image != nullptr && rect != nullptr &&
                                                                   image->color().a >= 0.9f) {
        solids.push_back(rect->canvasRect());
    }
    for (int i = 0; i < object.transform().childCount(); ++i) {
        const GameObject& child = object.transform().GetChild(i)->gameObject();
        ExpectReadableOverTheView(child, path + "/" + child.name(), onButton, solids);
    }
}

TEST_F(ScreenLayoutTest, TextOverThe3DViewHasAnOutlineOrAShadow) {
    for (const std::string& name : ScreenPrefabs()) {
        const auto prefab = engine::Prefab::Load("screens/" + name);
        ASSERT_NE(prefab, nullptr) << "assets/prefabs/screens/" << name << ".json";
        GameObject* screen = engine::Instantiate(*prefab, &canvas->transform());
        ASSERT_NE(screen, nullptr);
        std::vector<Rect> solids;
        ExpectReadableOverTheView(*screen, name, false, solids);
        engine::Object::DestroyImmediate(screen);
    }
}

}  // namespace
