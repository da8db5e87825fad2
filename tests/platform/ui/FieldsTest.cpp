/*
 * Checks that UI components can be created by type name and filled from JSON through the type
 * registry. One shared context serves the reads, whose error counts are summed and must be zero
 * before the values are compared. A final read with an unknown enum name must count one error and
 * log the accepted names.
 */
#include "UIScene.h"

#include "platform/object/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

using namespace engine;

namespace {

class FieldsTest : public engine::testing::UIScene {};

}  // namespace

TEST_F(FieldsTest, UiComponentsReadTheirAssetFieldsIncludingInheritedOnes) {
    for (const char* name : {"RectTransform", "Canvas", "CanvasGroup", "Image", "TextLabel", "Button"}) {
        const TypeInfo* type = TypeRegistry::Instance().Find(name);
        ASSERT_TRUE(type) << name;
        EXPECT_TRUE(type->CreateComponent()) << name;
    }
    // Registered, since the lookup result is dereferenced, but it cannot be created on its own.
    EXPECT_FALSE(TypeRegistry::Instance().Find("Graphic")->CreateComponent());

    // Must be registered before the image is read, because its JSON refers to the sprite by name.
    Resources::Add<Sprite>("Bunting", std::make_shared<Sprite>("Bunting", Vector2(32, 32)));
    auto* go = GameObject::Create("Progress");
    FieldContext ctx("prefabs/EndScreen.json");
    const auto read = [&](Component& c, const char* json) {
        return TypeRegistry::ReadFields(c, Json::parse(json), ctx, "Progress");
    };
    auto* rt = go->AddComponent<RectTransform>();
    auto* image = go->AddComponent<Image>();
    auto* label = GameObject::Create("Label")->AddComponent<TextLabel>();
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    int errors = read(*rt, R"({"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 80]})");
    errors += read(*image, R"({"color": "#ffffff80", "raycastTarget": false, "sprite": "Bunting", "type": "Filled",
                               "fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 1.5, "preserveAspect": true})");
    errors +=
        read(*label, R"({"text": "<s>Done</s>", "fontSize": 48, "alignment": "MiddleCenter", "color": [0, 1, 0]})");
    errors += read(*canvas, R"({"referenceResolution": [720, 1280], "matchWidthOrHeight": 1, "sortingOrder": 3})");
    EXPECT_EQ(errors, 0);

    EXPECT_EQ(rt->anchorMin(), Vector2(0, 1));
    EXPECT_EQ(rt->sizeDelta(), Vector2(0, 80));
    // The last hex pair is alpha: 80 is 128, so about 0.502.
    EXPECT_NEAR(image->color().a, 128 / 255.0f, 1e-6f);
    EXPECT_FALSE(image->raycastTarget());
    EXPECT_EQ(image->sprite()->name(), "Bunting");
    EXPECT_EQ(image->fillMethod(), FillMethod::Radial360);
    // The JSON gives 1.5; a value out of range is limited to 1 and not counted as an error.
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f) << "clamped";
    EXPECT_EQ(label->alignment(), TextAlignment::MiddleCenter);
    // Three numbers suffice for a color; alpha becomes 1.
    EXPECT_EQ(label->color(), Color(0, 1, 0, 1));
    // The tags turn into style, leaving a single run. Asserted because the first run is indexed
    // next.
    ASSERT_EQ(label->runs().size(), 1u);
    EXPECT_TRUE(label->runs()[0].style.strikethrough);
    EXPECT_EQ(label->runs()[0].style.size, 48.0f);
    EXPECT_EQ(canvas->referenceResolution(), Vector2(720, 1280));
    EXPECT_EQ(canvas->sortingOrder(), 3);

    // Has to exist before the failing read, or its message would be missed.
    LogCapture capture;
    EXPECT_EQ(read(*image, R"({"fillMethod": "Spiral"})"), 1);
    // The failure text prints the first captured entry, guarding against an empty capture.
    EXPECT_TRUE(capture.Contains("\"Spiral\" is not a engine::FillMethod; use one of: Horizontal, Vertical, Radial360"))
        << (capture.Entries().empty() ? "" : capture.Entries()[0].text);
}
