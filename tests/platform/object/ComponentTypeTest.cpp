#include <gtest/gtest.h>

#include "platform/object/ComponentType.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeRegistry.h"

#include <memory>
#include <vector>

using namespace engine;

namespace {

class Shape : public Component {
    LANES_COMPONENT(Shape)
};
class Box final : public Shape {
    LANES_COMPONENT(Box)
};
// An interface that is not a component: reaching it from a Component moves the pointer.
class Tappable {
public:
    virtual ~Tappable() = default;
    int taps = 0;
};
class TapBox final : public Shape, public Tappable {
    LANES_COMPONENT(TapBox)
};
class Plain final : public Component {
    LANES_COMPONENT(Plain)
};

class ComponentTypeTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(ComponentTypeTest, EachConcreteClassHasItsOwnIdWhicheverWayItIsAsked) {
    EXPECT_NE(ComponentType::Of<Box>(), ComponentType::kUnknown);
    EXPECT_NE(ComponentType::Of<Box>(), ComponentType::Of<TapBox>());
    EXPECT_EQ(ComponentType::IdOf(typeid(TapBox)), ComponentType::Of<TapBox>());
    EXPECT_EQ(ComponentType::Make<Plain>()->typeId(), ComponentType::Of<Plain>());
}

// Components made three ways (by class, handed over unstamped, by registered name) answer every
// look-up as a dynamic_cast would, the first time and from the table after.
TEST_F(ComponentTypeTest, LookUpsByTypeAnswerAsADynamicCastWould) {
    TypeRegistry::Instance().Register<Plain>();
    GameObject* go = GameObject::Create("Shapes");
    Box* box = go->AddComponent<Box>();
    Component* tapBox = go->AddComponent(std::unique_ptr<Component>(new TapBox()));
    Component* plain = go->AddComponent(TypeRegistry::Instance().Find("Plain")->CreateComponent());
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(tapBox->typeId(), ComponentType::kUnknown) << "an unstamped component is stamped when added";

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first look-up" : "from the table");
        EXPECT_EQ(go->GetComponent<Shape>(), box);
        EXPECT_EQ(go->GetComponent<Box>(), box);
        EXPECT_EQ(go->GetComponent<TapBox>(), tapBox);
        EXPECT_EQ(go->GetComponent<Plain>(), plain);
        EXPECT_EQ(go->GetComponent<Transform>(), &go->transform());
        EXPECT_EQ(go->GetComponent<Tappable>(), dynamic_cast<Tappable*>(tapBox));
        EXPECT_NE(static_cast<void*>(go->GetComponent<Tappable>()), static_cast<void*>(tapBox));

        std::vector<Shape*> shapes;
        go->GetComponents(shapes);
        EXPECT_EQ(shapes, (std::vector<Shape*>{box, static_cast<Shape*>(static_cast<TapBox*>(tapBox))}));
        std::vector<Component*> all;
        go->GetComponents(all);
        EXPECT_EQ(all.size(), 4u) << "the transform, two shapes and the plain one";

        const Component* constBox = box;
        EXPECT_EQ(ComponentCast<Box>(constBox), box);
        EXPECT_EQ(ComponentCast<TapBox>(constBox), nullptr);
        EXPECT_EQ(ComponentCast<Tappable>(plain), nullptr);
        EXPECT_EQ(ComponentCast<Shape>(static_cast<Component*>(nullptr)), nullptr);
    }
    // A class asked for where it is not present finds nothing, also on an object of other classes.
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<Plain>();
    EXPECT_EQ(other->GetComponent<Shape>(), nullptr);
    EXPECT_EQ(other->GetComponent<Tappable>(), nullptr);
}

}  // namespace
