/*
 * Feeds JSON text to a component and a plain struct through the type registry, then checks the
 * values, logged errors and event calls that come out. The fixture registers the test types,
 * builds a root with one child and puts the widget on the root. Reading happens in two steps,
 * fields first and deferred references second, and both steps report by error count. The last test
 * works on an event list directly, without JSON.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/EventList.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"

using namespace engine;

namespace {

enum class Lane { Left, Middle, Right };

class Widget : public Component {
    LANES_COMPONENT(Widget)
public:
    int count = 0;
    float speed = 1.0f;
    bool on = false;
    std::string label;
    Lane lane = Lane::Middle;
    Vector3 offset{0, 0, 0};
    Color tint;
    std::vector<int> steps;
    Ref<Transform> target;
    Ref<GameObject> other;
    // Only the root gets a Widget, so a path to the child finds an object that lacks the wanted
    // component.
    Ref<Widget> peer;
    EventList onPressed;
    int pressed = 0;
    int lastArg = 0;

    void Press() { ++pressed; }
    void PressWith(int n) { lastArg = n; }
};

struct Tuning {
    float height = 8.0f;
    int count = 4;
};

}  // namespace

// These strings are the ones JSON must spell, and the error for an unknown value lists them in
// this order.
LANES_ENUM_NAMES(Lane, {"Left", Lane::Left}, {"Middle", Lane::Middle}, {"Right", Lane::Right});

namespace {

class ReflectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs before each test while the registry is reached through one Instance(), so the
        // same types are registered again and again within a process. The tests rely on a repeat
        // giving working entries.
        TypeRegistry::Instance()
            .Register<Widget>()
            .Field("count", &Widget::count)
            .Field("speed", &Widget::speed)
            .Field("on", &Widget::on)
            .Field("label", &Widget::label)
            .Field("lane", &Widget::lane)
            .Field("offset", &Widget::offset)
            .Field("tint", &Widget::tint)
            .Field("steps", &Widget::steps)
            .Field("target", &Widget::target)
            .Field("other", &Widget::other)
            .Field("peer", &Widget::peer)
            .Field("onPressed", &Widget::onPressed)
            .Method("Press", &Widget::Press)
            .Method("PressWith", &Widget::PressWith);
        TypeRegistry::Instance().Register<Tuning>("Tuning").Field("height", &Tuning::height).Field("count", &Tuning::count);
        root = GameObject::Create("Root");
        child = GameObject::Create("Child", &root->transform());
        widget = root->AddComponent<Widget>();
    }

    int Read(const char* json, FieldContext& ctx) {
        // The read is a statement of its own because the operands of + have no fixed order, and
        // references can only be resolved once the read has queued them. The sum lets a test
        // expect one count, whichever step found the fault.
        const int errors = TypeRegistry::ReadFields(*widget, Json::parse(json), ctx, "Root.Widget");
        return errors + ctx.ResolveDeferred();
    }

    // Built before SetUp runs, so the objects made there have an engine. The pointers below own
    // nothing.
    Engine engine;
    GameObject* root = nullptr;
    GameObject* child = nullptr;
    Widget* widget = nullptr;
};

}  // namespace

TEST_F(ReflectionTest, ReadsEveryFieldKind) {
    FieldContext ctx("prefabs/Root.json");
    ctx.SetRoot(root);
    LogCapture capture;
    const int errors = Read(R"({"count": 3, "speed": 2.5, "on": true, "label": "hi", "lane": "Right",
        "offset": [1, 2, 3], "tint": "#ff000080", "steps": [1, 2], "target": "Child", "other": "",
        "onPressed": [{"target": "", "component": "Widget", "method": "Press"},
                      {"target": "", "method": "PressWith", "arg": 7}]})",
                            ctx);
    // The message is only built on failure, and a failure may come without a log entry, hence the
    // check for empty.
    EXPECT_EQ(errors, 0) << (capture.Entries().empty() ? "" : capture.Entries()[0].text);
    EXPECT_EQ(widget->count, 3);
    EXPECT_FLOAT_EQ(widget->speed, 2.5f);
    EXPECT_TRUE(widget->on);
    EXPECT_EQ(widget->label, "hi");
    EXPECT_EQ(widget->lane, Lane::Right);
    EXPECT_EQ(widget->offset, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(widget->tint.r, 1.0f);
    // The last two hex digits are alpha: 80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(widget->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(widget->steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(widget->target.Get(), &child->transform());
    EXPECT_EQ(widget->other.Get(), root);
    // One call runs both bindings. The second names no component and still reaches the widget by
    // its method name.
    widget->onPressed.Invoke();
    EXPECT_EQ(widget->pressed, 1);
    EXPECT_EQ(widget->lastArg, 7);
}

TEST_F(ReflectionTest, BadFieldsNameTheAssetAndFieldAndKeepDefaults) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Each row holds a single fault, so it must give exactly one error. The expected text is
    // matched as a part of the message.
    const Case cases[] = {
        {R"({"speed": "fast"})", "prefabs/Bad.json: Root.Widget.speed: expected a number, got \"fast\""},
        {R"({"colour": 1})", "Widget has no field 'colour'"},
        {R"({"lane": "Up"})", "\"Up\" is not a Lane; use one of: Left, Middle, Right"},
        {R"({"target": "Nope"})", "no object at path 'Nope'"},
        {R"({"peer": "Child"})", "object 'Child' has no Widget component"},
        {R"({"onPressed": [{"target": "", "method": "Explode"}]})", "has a method 'Explode'"},
        {R"({"steps": [1, "x"]})", "item 1: expected an integer"},
        {R"({"offset": [1, 2]})", "expected 3 numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        widget->speed = 1.0f;
        FieldContext ctx("prefabs/Bad.json");
        ctx.SetRoot(root);
        LogCapture capture;
        EXPECT_EQ(Read(c.json, ctx), 1);
        // Fatal on purpose: with no entry, the index below would read past the end.
        ASSERT_EQ(capture.Count(LogLevel::Error), 1);
        EXPECT_NE(capture.Entries()[0].text.find(c.expected), std::string::npos) << capture.Entries()[0].text;
        EXPECT_FLOAT_EQ(widget->speed, 1.0f);
    }
}

TEST_F(ReflectionTest, EmptyPathNamesTheRoot) {
    FieldContext ctx("prefabs/Root.json");
    ctx.SetRoot(root);
    EXPECT_EQ(Read(R"({"target": ""})", ctx), 0);
    EXPECT_EQ(widget->target.Get(), &root->transform());
}

TEST_F(ReflectionTest, PlainStructsReadFromDefinitionAssets) {
    const TypeInfo* info = TypeRegistry::Instance().Find<Tuning>();
    ASSERT_NE(info, nullptr);
    Tuning t;
    FieldContext ctx("data/Tuning.json");
    // Takes the type's info and a bare address, since Tuning is no component. It holds no
    // references, so nothing is left to resolve.
    EXPECT_EQ(TypeRegistry::ReadFields(*info, &t, Json::parse(R"({"height": 9.5})"), ctx, "Tuning"), 0);
    EXPECT_FLOAT_EQ(t.height, 9.5f);
    EXPECT_EQ(t.count, 4);
}

TEST_F(ReflectionTest, EventListSkipsDestroyedTargetsAndReleasesListeners) {
    auto* otherObject = GameObject::Create("Other");
    auto* otherWidget = otherObject->AddComponent<Widget>();
    EventList list;
    ASSERT_TRUE(list.AddBinding(*otherWidget, "Press"));
    int heard = 0;
    {
        Connection c = list.AddListener([&] { ++heard; });
        list.Invoke();
    }
    // Read before the destroy, as the pointer is dead afterwards. The connection has already gone
    // out of scope here.
    EXPECT_EQ(otherWidget->pressed, 1);
    Object::DestroyImmediate(otherObject);
    list.Invoke();  // dead target, released listener: nothing, no crash
    EXPECT_EQ(heard, 1);
}
