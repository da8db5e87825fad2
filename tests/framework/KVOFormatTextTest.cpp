/*
 * Checks that KVOFormatText fills the braced keys of a label's format from a model and renders
 * again when one of them changes. Build makes a small prefab from JSON, with a RunModel on the
 * root and a bound label below it, then steps the engine once, because binding happens on first
 * activation. The tests then write to the model and read the label back through Text.
 */
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "TestModel.h"
#include "framework/Framework.h"
#include "platform/object/Engine.h"
#include "platform/object/TypeRegistry.h"
#include "platform/scene/SceneTypes.h"
#include "platform/ui/UI.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using Vellicor::KVOFormatText;

namespace {

class KVOFormatTextTest : public ::testing::Test {
protected:
    // The prefab JSON names components by type string, so the types have to be registered before
    // Build instantiates them.
    void SetUp() override {
        engine::RegisterSceneTypes();
        engine::RegisterUITypes();
        Vellicor::RegisterFrameworkTypes();
        engine::TypeRegistry::Instance().RegisterDerived<RunModel, Vellicor::KVOModel>();
    }

    // A model with a bound label below it; `format` empty takes the label's authored text.
    void Build(const std::string& authored, const std::string& format, int layers = 0) {
        nlohmann::json label = {{"name", "Label"},
                                {"components",
                                 {{{"type", "TextLabel"}, {"text", authored}},
                                  {{"type", "KVOFormatText"}, {"model", ""}, {"formatString", format}}}}};
        // Each layer is a child with a label of its own, which the TextProxy gathers together with
        // the main label: 2 layers give 3 texts.
        if (layers > 0) {
            label["components"].push_back({{"type", "TextProxy"}});
            for (int i = 0; i < layers; ++i) {
                label["children"].push_back(
                    {{"name", fmt::format("Layer{}", i)}, {"components", {{{"type", "TextLabel"}}}}});
            }
        }
        const nlohmann::json root = {{"name", "GameManager"}, {"components", {{{"type", "RunModel"}}}},
                                     {"children", {label}}};
        engine::GameObject* go = engine::Instantiate(*engine::Prefab::FromJson("Bound", root));
        model = go->GetComponent<RunModel>();
        labelObject = &go->transform().GetChild(0)->gameObject();
        engine.Step(1.0f / 60.0f);  // binds when first active
    }
    std::string Text() const { return labelObject->GetComponent<engine::TextLabel>()->text(); }

    engine::Engine engine;
    RunModel* model = nullptr;
    engine::GameObject* labelObject = nullptr;
};

TEST(KVOFormatTextTokens, ParsesBracedKeysInOrder) {
    struct Case {
        const char* format;
        std::vector<std::string> tokens;
    };
    // An unclosed brace ends the parse but keeps the keys found before it, while a closing brace
    // ahead of the first opening one yields no keys at all. A repeated key is listed each time it
    // occurs.
    const Case cases[] = {
        {"", {}},
        {"Coins", {}},
        {"{Coin}", {"Coin"}},
        {"Best {TopScore} / {Coin} coins", {"TopScore", "Coin"}},
        {"{Coin}{Coin}", {"Coin", "Coin"}},
        {"{Coin} and {unclosed", {"Coin"}},
        {"stray } {Coin}", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> tokens;
        KVOFormatText::ParseTokens(c.format, tokens);
        EXPECT_EQ(tokens, c.tokens) << c.format;
    }
}

TEST_F(KVOFormatTextTest, WithoutBracesTheLabelKeepsItsTextAndObservesNothing) {
    Build("Best", "");
    EXPECT_EQ(Text(), "Best");
    EXPECT_EQ(model->ObserverCount("Score"), 0u);
    model->SetScore(5);
    EXPECT_EQ(Text(), "Best");
}

TEST_F(KVOFormatTextTest, TwoTokensRenderAtBindAndAgainOnEitherChange) {
    Build("authored", "{Score} - {Name} - {Score}");
    // Name is still empty, which leaves the two spaces around it side by side.
    EXPECT_EQ(Text(), "0 -  - 0");
    model->SetScore(1234567);
    EXPECT_EQ(Text(), "1,234,567 -  - 1,234,567");
    // The digits in this name show that grouping applies to integer values, not to the rendered
    // text as a whole.
    model->SetName("Pip O'Malley, 1234");
    EXPECT_EQ(Text(), "1,234,567 - Pip O'Malley, 1234 - 1,234,567") << "a string is inserted unchanged";
    model->SetScore(7);
    EXPECT_EQ(Text(), "7 - Pip O'Malley, 1234 - 7");
}

TEST_F(KVOFormatTextTest, AnEmptyFormatIsTakenFromTheLabel) {
    Build("Score: {Score}", "");
    EXPECT_EQ(labelObject->GetComponent<KVOFormatText>()->formatString(), "Score: {Score}");
    EXPECT_EQ(Text(), "Score: 0");
}

TEST_F(KVOFormatTextTest, StaysBoundWhileHiddenAndUnbindsWhenDestroyed) {
    Build("", "{Score}");
    labelObject->SetActive(false);
    model->SetScore(42);
    EXPECT_EQ(Text(), "42");
    EXPECT_EQ(model->ObserverCount("Score"), 1u);
    // Destroying the label has to remove its observer; the step lets that take effect before the
    // count is read.
    engine::Object::Destroy(labelObject);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(model->ObserverCount("Score"), 0u);
}

TEST_F(KVOFormatTextTest, WritesEveryLayerThroughATextProxy) {
    Build("Coins {Score}", "", 2);
    model->SetScore(3000);
    auto* proxy = labelObject->GetComponent<Vellicor::TextProxy>();
    ASSERT_EQ(proxy->texts().size(), 3u);
    for (const auto& layer : proxy->texts()) EXPECT_EQ(layer->text(), "Coins 3,000") << layer->name();
}

TEST_F(KVOFormatTextTest, RerenderingAShortTextDoesNotAllocate) {
    Build("", "Score {Score} of {Name}");
    model->SetName("Tom");
    model->SetScore(1000);  // the label's text grows to its steady length once
    AllocationCounter counter;
    // The values 1000 to 1099 each render as five characters, so the text stays at 18 characters
    // and does not outgrow the storage it already has.
    for (int i = 0; i < 100; ++i) model->SetScore(1000 + i);
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_EQ(Text(), "Score 1,099 of Tom");
}

}  // namespace
