/*
 * Checks how a TextProxy treats several labels as one text: a write reaches each layer, a read
 * comes from the first, and SyncToThis carries the first label's settings to the others. The
 * fixture builds a root with its own label and two labelled children, then adds the proxy once
 * those layers exist. The last test does without the fixture, because it needs an object with no
 * label at all.
 */
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "framework/TextProxy.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/ui/UI.h"

using engine::GameObject;
using engine::TextLabel;

namespace {

class TextProxyTest : public ::testing::Test {
protected:
    // "Score" with its own label and two layers below it, each in its own colour.
    void SetUp() override {
        root = GameObject::Create("Score");
        root->AddComponent<engine::RectTransform>();
        front = root->AddComponent<TextLabel>();
        front->SetText("front");
        shadow = GameObject::Create("Shadow", &root->transform())->AddComponent<TextLabel>();
        shadow->SetText("shadow");
        shadow->SetColor(engine::Color::Black());
        // The outline gets no text of its own, so when it later matches the other layers the text
        // has come from the proxy.
        outline = GameObject::Create("Outline", &root->transform())->AddComponent<TextLabel>();
        outline->SetColor(engine::Color{1, 0, 0, 1});
        proxy = root->AddComponent<Vellicor::TextProxy>();
    }

    engine::Engine engine;
    GameObject* root = nullptr;
    TextLabel* front = nullptr;
    TextLabel* shadow = nullptr;
    TextLabel* outline = nullptr;
    Vellicor::TextProxy* proxy = nullptr;
};

TEST_F(TextProxyTest, WritesAllThreeLayersAndReadsTheFirst) {
    ASSERT_EQ(proxy->texts().size(), 3u);
    EXPECT_EQ(proxy->texts()[0].Get(), front) << "the object's own label first";
    EXPECT_EQ(proxy->texts()[1].Get(), shadow);
    EXPECT_EQ(proxy->texts()[2].Get(), outline);
    EXPECT_EQ(proxy->text(), "front");
    proxy->SetText("1,250");
    for (const TextLabel* layer : {front, shadow, outline}) EXPECT_EQ(layer->text(), "1,250");
    // Changing the front label directly makes the layers disagree, which shows that text() reads
    // the first label and not a copy kept from the last SetText.
    front->SetText("only the first");
    EXPECT_EQ(proxy->text(), "only the first");
}

// A proxy built ahead that first writes in a run (a banner shown on a completion) gathers its
// layers without a heap call once any proxy has gathered as many.
TEST_F(TextProxyTest, AFirstWriteGathersTheLayersWithoutAHeapCall) {
    // The fixture's proxy has gathered three layers by this point. The banner has only two, so it
    // stays within a number that was gathered before.
    ASSERT_EQ(proxy->texts().size(), 3u);
    GameObject* banner = GameObject::Create("Banner");
    banner->SetActive(false);
    TextLabel* back = banner->AddComponent<TextLabel>();
    TextLabel* top = GameObject::Create("Top", &banner->transform())->AddComponent<TextLabel>();
    auto* bannerProxy = banner->AddComponent<Vellicor::TextProxy>();
    // Counting starts after the objects and the proxy are built, so only the gathering and writing
    // done by SetText are measured.
    const AllocationCounter allocations;
    bannerProxy->SetText("Jump 3");
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(back->text(), "Jump 3");
    EXPECT_EQ(top->text(), "Jump 3") << "an inactive layer is written too";
}

TEST_F(TextProxyTest, SyncCopiesTextSettingsButKeepsEachLayersColour) {
    front->SetFontSize(64);
    front->SetAlignment(engine::TextAlignment::MiddleCenter);
    front->SetRichText(false);
    front->SetBold(true);
    front->SetAutoSize(true);
    front->SetLineSpacing(1.5f);
    proxy->SyncToThis();
    for (const TextLabel* layer : {shadow, outline}) {
        EXPECT_EQ(layer->text(), "front");
        EXPECT_FLOAT_EQ(layer->fontSize(), 64);
        EXPECT_EQ(layer->alignment(), engine::TextAlignment::MiddleCenter);
        EXPECT_FALSE(layer->richText());
        EXPECT_TRUE(layer->bold());
        EXPECT_TRUE(layer->autoSize());
        EXPECT_FLOAT_EQ(layer->lineSpacing(), 1.5f);
    }
    EXPECT_EQ(shadow->color(), engine::Color::Black());
    EXPECT_EQ(outline->color(), (engine::Color{1, 0, 0, 1}));
    // Syncing also names each layer's object after the proxy's object and its index in texts():
    // the shadow at 1 becomes "Score (1)", the outline at 2 "Score (2)". The root at index 0 keeps
    // its plain name.
    EXPECT_EQ(shadow->gameObject().name(), "Score (1)");
    EXPECT_EQ(outline->gameObject().name(), "Score (2)");
    EXPECT_EQ(root->name(), "Score");
}

TEST_F(TextProxyTest, AddSubTextStretchesANewLayerOverTheProxy) {
    front->SetFontSize(40);
    TextLabel* added = proxy->AddSubText();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->transform().parent(), &root->transform());
    auto* rect = engine::RectTransform::Of(added->gameObject());
    ASSERT_NE(rect, nullptr);
    // Anchors at the parent's opposite corners with a zero sizeDelta make the layer exactly as
    // large as its parent, also when the parent is resized.
    EXPECT_EQ(rect->anchorMin(), engine::Vector2(0, 0));
    EXPECT_EQ(rect->anchorMax(), engine::Vector2(1, 1));
    EXPECT_EQ(rect->sizeDelta(), engine::Vector2(0, 0));
    EXPECT_EQ(added->text(), "front");
    EXPECT_FLOAT_EQ(added->fontSize(), 40);
    // Indices 0 to 2 are taken, so the new layer is number 3 and the list grows to four.
    EXPECT_EQ(added->gameObject().name(), "Score (3)");
    EXPECT_EQ(proxy->texts().size(), 4u);
}

TEST(TextProxyWithoutLabels, ReadsEmptyWithAWarning) {
    engine::Engine engine;
    auto* proxy = GameObject::Create("Empty")->AddComponent<Vellicor::TextProxy>();
    engine::LogCapture log;
    EXPECT_EQ(proxy->text(), "");
    proxy->SetText("nothing to write");
    // Checked once after both calls, so the test does not tell whether the read or the write
    // logged the message.
    EXPECT_TRUE(log.Contains("has no text label"));
}

}  // namespace
