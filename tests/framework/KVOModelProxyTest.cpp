/*
 * Checks that KVOModelProxy passes observers, reads and writes on to the model it finds through a
 * tag, and that it logs and does nothing more when it finds none. SetUp places a RunModel on a
 * tagged object and adds a Watcher that records its calls. MakeProxy then builds the proxy, which
 * looks for its model on activation, so the tagged object has to exist first.
 */
#include <gtest/gtest.h>

#include "TestModel.h"
#include "framework/Framework.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/Layers.h"
#include "platform/object/TypeRegistry.h"

using Vellicor::KeyValueObservingOptions;
using Vellicor::KVOModelProxy;
using Vellicor::KVOValue;

namespace {

class KVOModelProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vellicor::RegisterFrameworkTypes();
        engine::Tags::Define("GameManager");
        auto* go = engine::GameObject::Create("GameManager");
        go->SetTag("GameManager");
        model = go->AddComponent<RunModel>();
        model->SetScore(1234567);
        watcher = engine::GameObject::Create("Label")->AddComponent<Watcher>();
    }

    // A proxy configured the way a screen template configures it, then made active.
    KVOModelProxy* MakeProxy(const char* json) {
        auto* go = engine::GameObject::Create("Screen");
        // Held inactive while the fields are read, so that modelTag is set by the time activation
        // looks for the model.
        go->SetActive(false);
        auto* proxy = go->AddComponent<KVOModelProxy>();
        engine::FieldContext ctx("prefabs/Screen.json");
        EXPECT_EQ(engine::TypeRegistry::ReadFields(*proxy, engine::Json::parse(json), ctx, "Screen.KVOModelProxy"), 0);
        go->SetActive(true);
        return proxy;
    }

    engine::Engine engine;
    RunModel* model = nullptr;
    Watcher* watcher = nullptr;
};

TEST_F(KVOModelProxyTest, ForwardsToTheModelFoundByTag) {
    KVOModelProxy* proxy = MakeProxy(R"({"modelTag": "GameManager"})");
    ASSERT_EQ(proxy->source(), model);

    proxy->AddObserver("Score", watcher->Callback(), KeyValueObservingOptions::Initial);
    ASSERT_EQ(watcher->calls.size(), 1u);
    EXPECT_EQ(watcher->calls[0].newValue, KVOValue(1234567));
    EXPECT_EQ(watcher->calls[0].source, &model->gameObject()) << "the real model's object, not the proxy's";

    proxy->SetValue("Score", KVOValue(5));
    EXPECT_EQ(model->Score(), 5);
    EXPECT_EQ(proxy->GetValue("Score"), KVOValue(5));
    // The write through the proxy reached the model's observers: one initial call plus this one.
    EXPECT_EQ(watcher->calls.size(), 2u);

    proxy->RemoveObserver(watcher->Callback());
    model->SetScore(6);
    EXPECT_EQ(watcher->calls.size(), 2u);
}

TEST_F(KVOModelProxyTest, WithoutASourceObserversAreDroppedAndNothingIsRead) {
    struct Case {
        const char* json;
        const char* logged;
    };
    const Case cases[] = {
        {R"({"modelTag": "Missing"})", "no active object tagged 'Missing'"},
        {R"({"modelTag": ""})", "has no modelTag"},
    };
    for (const Case& c : cases) {
        // Capture starts before MakeProxy because the failed lookup is logged during activation.
        engine::LogCapture log;
        KVOModelProxy* proxy = MakeProxy(c.json);
        EXPECT_EQ(proxy->source(), nullptr) << c.json;
        EXPECT_EQ(log.CountContaining(c.logged), 1) << c.json;

        proxy->AddObserver("Score", watcher->Callback(), KeyValueObservingOptions::Initial);
        model->SetScore(9);
        proxy->SetValue("Score", KVOValue(1));
        EXPECT_TRUE(watcher->calls.empty()) << c.json;
        EXPECT_EQ(proxy->GetValue("Score"), KVOValue()) << c.json;
        // Still the 9 written directly; the 1 sent through the proxy went nowhere.
        EXPECT_EQ(model->Score(), 9) << c.json;
    }
}

TEST_F(KVOModelProxyTest, ATaggedObjectWithOnlyAProxyIsNoSource) {
    engine::Tags::Define("Relay");
    auto* relay = engine::GameObject::Create("Relay");
    relay->SetTag("Relay");
    relay->AddComponent<KVOModelProxy>();  // no tag: logs and has no source

    // Started after the relay is set up, so the relay's own message about its missing tag stays
    // out of this capture.
    engine::LogCapture log;
    KVOModelProxy* proxy = MakeProxy(R"({"modelTag": "Relay"})");
    // The relay carries the tag, but a proxy does not count as a model, so proxies cannot be
    // chained by tag.
    EXPECT_EQ(proxy->source(), nullptr);
    EXPECT_TRUE(log.Contains("no active object tagged 'Relay' carries a model"));
}

}  // namespace
