/*
 * Tests BoundCallback as a small comparable value that ties an owner to a method, a function
 * pointer or a free function. Equality is checked over pairs of separately built callbacks, calls
 * are checked through counters on the targets, and the last test destroys an engine component to
 * show that a callback outliving its owner becomes a no-op.
 */
#include <gtest/gtest.h>

#include "framework/BoundCallback.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"

using Vellicor::BoundCallback;

namespace {

// A real component, needed because the lifetime test destroys its owner through the engine.
class Counter : public engine::Component {
    LANES_COMPONENT(Counter)
public:
    int a = 0;
    int b = 0;
    int sum = 0;
    void OnA() { ++a; }
    void OnB() { ++b; }
    void Add(int n) { sum += n; }
};

// An ordinary class outside the engine's object system. Hit adds 1, Virtual adds 10 and the
// override in Derived adds 100, so the total tells which body ran.
struct Plain {
    int hits = 0;
    void Hit() { ++hits; }
    virtual void Virtual() { hits += 10; }
    virtual ~Plain() = default;
};

struct Derived : Plain {
    void Virtual() override { hits += 100; }
};

int g_freeCalls = 0;
void FreeHandler() { ++g_freeCalls; }
void OtherFreeHandler() {}

}  // namespace

TEST(BoundCallbackTest, EqualityFollowsOwnerAndMethod) {
    Plain p;
    Plain q;
    // Only the addresses of these keys matter: both hold 0, yet callbacks made with them must
    // differ.
    const int keyA = 0;
    const int keyB = 0;
    using H = BoundCallback<>;
    struct Case {
        const char* what;
        H left;
        H right;
        bool equal;
    };
    // Each side is built by its own Bind or Function call, so equality has to come from owner and
    // target, not from being the same callback object. That lets code find a stored handler with a
    // freshly built one.
    const Case cases[] = {
        {"same object and method, built twice", H::Bind(&p, &Plain::Hit), H::Bind(&p, &Plain::Hit), true},
        {"other object", H::Bind(&p, &Plain::Hit), H::Bind(&q, &Plain::Hit), false},
        {"other method", H::Bind(&p, &Plain::Hit), H::Bind(&p, &Plain::Virtual), false},
        {"virtual method through a base pointer", H::Bind(static_cast<Plain*>(&p), &Plain::Virtual),
         H::Bind(&p, &Plain::Virtual), true},
        {"free function, same key", H::Function(&keyA, &FreeHandler), H::Function(&keyA, &FreeHandler), true},
        {"free function, other key", H::Function(&keyA, &FreeHandler), H::Function(&keyB, &FreeHandler), false},
        {"other free function", H::Function(&keyA, &FreeHandler), H::Function(&keyA, &OtherFreeHandler), false},
        {"empty callbacks", H{}, H{}, true},
        {"bound vs empty", H::Bind(&p, &Plain::Hit), H{}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.left == c.right, c.equal) << c.what;
}

TEST(BoundCallbackTest, CallsTheBoundTargetWithItsArguments) {
    Derived d;
    BoundCallback<>::Bind(&d, &Plain::Virtual)();  // virtual dispatch reaches the override
    EXPECT_EQ(d.hits, 100);

    // The counter is global, so it is reset to keep the result independent of other tests.
    g_freeCalls = 0;
    BoundCallback<>::Function(nullptr, &FreeHandler)();
    EXPECT_EQ(g_freeCalls, 1);

    Plain p;
    // The unary plus turns the captureless lambda into a plain function pointer, which takes the
    // owner by reference as its argument.
    BoundCallback<>::Bind(&p, +[](Plain& owner) { owner.hits += 7; })();
    EXPECT_EQ(p.hits, 7);

    BoundCallback<>{}();  // empty: nothing happens
}

TEST(BoundCallbackTest, SkipsOwnersThatWereDestroyed) {
    engine::Engine engine;
    auto* go = engine::GameObject::Create("Counter");
    auto* counter = go->AddComponent<Counter>();
    const auto add = BoundCallback<int>::Bind(counter, &Counter::Add);
    add(5);
    EXPECT_EQ(counter->sum, 5);
    EXPECT_TRUE(add.IsAlive());

    // Destroys the component along with its object, so both go and counter dangle from here on;
    // only the callback may still be used.
    engine::Object::DestroyImmediate(go);
    EXPECT_FALSE(add.IsAlive());
    add(5);  // must not touch freed memory (ASan builds would catch it)
}
