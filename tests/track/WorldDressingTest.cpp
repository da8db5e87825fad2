// The world dressing: main light, party look, world bend, road lamps and character figures.
#include "TrackFixture.h"

#include "platform/animation/Animation.h"
#include "runner/VehicleObstacle.h"
#include "track/SegmentPool.h"

#include <glm/gtc/quaternion.hpp>

#include <set>

namespace {

using engine::Vector3;

// Gives the smallest turn in degrees between two rotations, as twice the arc cosine of the dot
// product: a dot of 0.7071 gives 90. The absolute value is needed because q and -q are the same
// rotation. The clamp to 1 catches rounding just above 1, for which acos would return NaN.
float AngleBetween(const engine::Quaternion& a, const engine::Quaternion& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

class WorldDressingTest : public TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        // Fog, ambient light and shader globals are static, so values left by an earlier test are
        // cleared first.
        engine::ResetRenderState();
        RegisterProfileTypes();
        RegisterChallengeTypes();
        engine::RegisterAnimationTypes();
        engine.AddSystem<engine::AnimationSystem>(engine::SystemOrder::Animation);
    }

    // Rounds instead of truncating, because a quotient such as 0.06 / 0.02 can land just below 3
    // in float and would lose a frame. 0.5 s is 25 frames.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kStep))); }

    ChallengeManager* MakeChallenges(int rank) {
        auto* manager = engine::GameObject::Create("ChallengeManager")->AddComponent<ChallengeManager>();
        const auto glimmerton = engine::Resources::Load<ChallengeLadder>("ChallengeLadder_Glimmerton");
        const auto burrowby = engine::Resources::Load<ChallengeLadder>("ChallengeLadder_BurrowbyPark");
        EXPECT_TRUE(glimmerton && burrowby);
        // The ladders go in before the rank, and the rank is read back, so a test cannot run
        // unnoticed at another rank than it asked for.
        if (glimmerton && burrowby) manager->SetLadders(glimmerton->groups, burrowby->groups);
        manager->SetChallengeRank(rank);
        EXPECT_EQ(manager->ChallengeRank(), rank);
        return manager;
    }

    // A profile whose characters each have a model "<name>Model" with an animator; the first is selected.
    PlayerManager* MakeProfile(const std::vector<std::string>& names) {
        engine::Resources::Add<engine::AnimatorController>("FigureTest",
                                                           engine::AnimatorController::FromJson(engine::ParseJson(R"({
            "parameters": [{"name": "Hit", "type": "Trigger"}],
            "states": [{"name": "Idle"}, {"name": "Dance"}]
        })", "FigureTest").value(), "FigureTest"));
        std::vector<std::shared_ptr<const Character>> characters;
        for (const std::string& name : names) {
            // The model sits 0.5 above its root's origin so that tests can tell a placement kept
            // from the template from one reset to zero.
            AddPrefab(name + "Model",
                      {{"name", name + "Model"},
                       {"position", {0.0f, 0.5f, 0.0f}},
                       {"components", {{{"type", "Animator"}, {"controller", "FigureTest"}}}}});
            auto character = std::make_shared<Character>();
            engine::FieldContext ctx(name);
            engine::TypeRegistry::ReadFields(*engine::TypeRegistry::Instance().Find<Character>(), character.get(),
                                             {{"characterName", name},
                                              {"identifier", name},
                                              {"characterTemplate", name + "Model"}},
                                             ctx, "Character");
            characters.push_back(character);
        }
        auto* object = engine::GameObject::Create("PlayerManager");
        // Configured while inactive, then woken. Selecting index 0 comes last and makes the first
        // name the player, so the figures in a scene can only come from the names after it.
        object->SetActive(false);
        auto* profile = object->AddComponent<PlayerManager>();
        profile->Configure(characters, names.front(), 0);
        object->SetActive(true);
        profile->SetSelectedCharacterIdx(0);
        return profile;
    }

    // The model a figure was cloned from ("BoModel(Clone)" → "Bo"), or "" when the spot is empty.
    static std::string FigureAt(const engine::Transform& spot) {
        if (spot.childCount() == 0) return "";
        std::string name = spot.GetChild(0)->gameObject().name();
        return name.substr(0, name.find("Model"));
    }
};

// --- main light ------------------------------------------------------------------------------

TEST_F(WorldDressingTest, MainLightTurnsOnTheFirstStartOnly) {
    engine::GameObject* lightObject = engine::GameObject::Create("Directional Light");
    lightObject->AddComponent<engine::Light>();
    lightObject->AddComponent<GameSceneLight>();
    Frame();
    EXPECT_LT(AngleBetween(lightObject->transform().rotation(), engine::EulerDegrees(GameSceneLight::kMenuEuler)),
              0.01f);

    EventManager::TriggerEvent(Events::GameStart);
    // Still more than a degree short after 0.5 s shows a gradual turn and not a jump; after 1.1 s
    // it has to have arrived.
    Seconds(0.5f);
    EXPECT_GT(AngleBetween(lightObject->transform().rotation(), engine::EulerDegrees(GameSceneLight::kRunEuler)),
              1.0f);
    Seconds(0.6f);
    EXPECT_LT(AngleBetween(lightObject->transform().rotation(), engine::EulerDegrees(GameSceneLight::kRunEuler)),
              0.01f);

    // An angle that is neither the menu's nor the run's, so a second turn would show up at either
    // end. The wait that follows is longer than the first turn took.
    const engine::Quaternion elsewhere = engine::EulerDegrees({10.0f, 0.0f, 0.0f});
    lightObject->transform().SetRotation(elsewhere);
    EventManager::TriggerEvent(Events::GameStart);
    Seconds(1.2f);
    EXPECT_LT(AngleBetween(lightObject->transform().rotation(), elsewhere), 0.01f);
}

// --- party look ------------------------------------------------------------------------------

TEST_F(WorldDressingTest, NightPartyLookFromRankForty) {
    struct Case {
        int rank;
        bool night;
    };
    // 39 and 40 lie on either side of the switch, so an off-by-one in the comparison fails one of
    // them.
    for (const Case c : {Case{39, false}, Case{40, true}}) {
        SCOPED_TRACE(c.rank);
        ChallengeManager* challenges = MakeChallenges(c.rank);
        auto* light = engine::GameObject::Create("Sun")->AddComponent<engine::Light>();
        engine::GameObject* day = engine::GameObject::Create("Skyline");
        engine::GameObject* dark = engine::GameObject::Create("DarkSkyline");
        auto* object = engine::GameObject::Create("SwitchToParty");
        // The look is chosen from these fields on waking or in the first frame, so they are all
        // set while the object is inactive.
        object->SetActive(false);
        auto* party = object->AddComponent<SwitchToParty>();
        party->NormalSkyline = day;
        party->DarkSkyline = dark;
        party->directionalLight = light;
        party->DayColor = engine::Color{0.5f, 0.5f, 0.5f, 1.0f};
        party->NightColor = engine::Color{0.1f, 0.1f, 0.3f, 1.0f};
        party->DayColorDirectional = engine::Color{1.0f, 0.9f, 0.8f, 1.0f};
        party->NightColorDirectional = engine::Color{0.3f, 0.3f, 0.9f, 1.0f};
        party->FogColorDay = engine::Color{0.8f, 0.9f, 1.0f, 1.0f};
        party->FogColorNight = engine::Color{0.05f, 0.0f, 0.1f, 1.0f};
        party->directionalLightIntensityDay = 1.2f;
        party->directionalLightIntensityNight = 0.4f;
        party->lightMaskDay = 0xFFu;
        party->lightMaskNight = 0x0Fu;
        object->SetActive(true);
        Frame();

        EXPECT_EQ(day->activeSelf(), !c.night);
        EXPECT_EQ(dark->activeSelf(), c.night);
        EXPECT_EQ(engine::RenderSettings::ambientLight(), c.night ? party->NightColor : party->DayColor);
        EXPECT_EQ(engine::RenderSettings::fogColor(), c.night ? party->FogColorNight : party->FogColorDay);
        EXPECT_FLOAT_EQ(light->intensity(), c.night ? 0.4f : 1.2f);
        EXPECT_EQ(light->cullingMask(), c.night ? 0x0Fu : 0xFFu);
        EXPECT_EQ(light->color(), c.night ? party->NightColorDirectional : party->DayColorDirectional);

        // Torn down by hand because both ranks run in one test, and the second pass must not meet
        // the first one's ChallengeManager.
        for (engine::GameObject* go : {&challenges->gameObject(), &light->gameObject(), day, dark, object}) {
            engine::Object::DestroyImmediate(go);
        }
    }
}

// --- world bend ------------------------------------------------------------------------------

float Bend() { return engine::Shader::GetGlobalVector(WorldDistortionAnimator::kOffsetParameter).x; }

TEST_F(WorldDressingTest, BendSwingsWhileRunningAndFreezesOtherwise) {
    auto* bend = engine::GameObject::Create("WorldBend")->AddComponent<WorldDistortionAnimator>();
    bend->xoffset = 3.0f;
    Frame();
    EXPECT_FLOAT_EQ(Bend(), 3.0f) << "the start value is published at once";

    game->currentGameStatus = GameStatus::running;
    Seconds(0.5f);
    // The bend moves 10 units a second, 0.2 a frame: 25 frames take it from 3 to 8.
    EXPECT_NEAR(Bend(), 8.0f, 0.01f);
    Seconds(0.5f);  // reaches 12.2 at 0.92 s, turns there and comes back 4 frames
    EXPECT_LT(bend->delta, 0.0f);
    // From 3, 46 frames reach 12.2, the first value past 12. The remaining 4 frames bring it back
    // by 0.8 to 11.4, with delta now negative.
    const float turned = bend->xoffset;
    EXPECT_NEAR(turned, 11.4f, 0.01f);

    game->currentGameStatus = GameStatus::paused;
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(bend->xoffset, turned);
    EXPECT_FLOAT_EQ(Bend(), turned);

    game->currentGameStatus = GameStatus::running;
    float low = turned;
    float high = turned;
    // 500 frames cover 100 units, about two full swings of 48, so both ends are surely reached.
    // The tolerance of 0.25 leaves room for the one step of 0.2 by which the bend overshoots 12.
    for (int i = 0; i < 500; ++i) {
        Frame();
        low = std::min(low, Bend());
        high = std::max(high, Bend());
    }
    EXPECT_NEAR(low, -12.0f, 0.25f);
    EXPECT_NEAR(high, 12.0f, 0.25f);
}

TEST_F(WorldDressingTest, BendWaitsForTheTutorial) {
    PlayerManager* profile = MakeProfile({"Ava", "Bo"});
    // An unfinished tutorial holds the bend at 0 even though the game is running. The test above
    // has no PlayerManager, and there the bend swings.
    profile->IsTutorialComplete = false;
    auto* bend = engine::GameObject::Create("WorldBend")->AddComponent<WorldDistortionAnimator>();
    game->currentGameStatus = GameStatus::running;
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(bend->xoffset, 0.0f);
    profile->IsTutorialComplete = true;
    Seconds(0.5f);
    EXPECT_NEAR(bend->xoffset, 5.0f, 0.01f);
}

// --- road lamps ------------------------------------------------------------------------------

class LampTest : public WorldDressingTest {
protected:
    // Both distances are measured as lamp z minus runner z: a lamp lights from 30 ahead and goes
    // out once it is more than 5 behind, which is why the second is negative.
    static constexpr float kEnable = 30.0f;
    static constexpr float kDisable = -5.0f;

    // Builds a lamp at the given z and a runner at the origin, so z is also the starting distance.
    // An unlit lamp is disabled as well as at intensity 0, like one that has finished fading out.
    LightManager* MakeLamp(float z, bool lit) {
        runner = &engine::GameObject::Create("Runner")->transform();
        engine::GameObject* object = engine::GameObject::Create("Lamp");
        object->transform().SetPosition({2.0f, 3.0f, z});
        lamp = object->AddComponent<engine::Light>();
        lamp->SetType(engine::LightType::Point);
        lamp->SetIntensity(lit ? LightManager::kLitIntensity : 0.0f);
        lamp->SetEnabled(lit);
        auto* manager = object->AddComponent<LightManager>();
        manager->enableDistance = kEnable;
        manager->disableDistance = kDisable;
        Frame();  // Start: no runner in this scene, so the test hands it one
        manager->player = runner;
        return manager;
    }

    engine::Transform* runner = nullptr;
    engine::Light* lamp = nullptr;
};

TEST_F(LampTest, ALampJustBeyondReachStaysDark) {
    MakeLamp(kEnable + 1.0f, false);
    // Three seconds at distance 31, checked each frame so that even a brief flicker fails.
    for (int i = 0; i < 150; ++i) {
        Frame();
        ASSERT_FALSE(lamp->enabled()) << "frame " << i;
    }
}

TEST_F(LampTest, ADarkLampComingIntoReachSwitchesOnAtOnce) {
    LightManager* manager = MakeLamp(kEnable + 1.0f, false);
    Seconds(0.3f);
    EXPECT_FALSE(manager->working) << "a dark lamp out of reach has nothing to switch";
    // Moves the distance from 31 to 29, just inside the reach of 30.
    runner->SetPosition({0.0f, 0.0f, 2.0f});
    Frame();
    EXPECT_TRUE(lamp->enabled());
    EXPECT_TRUE(manager->working);
}

TEST_F(LampTest, ALampInReachFadesInAndGoesOutOnceBehind) {
    LightManager* manager = MakeLamp(kEnable - 1.0f, false);
    Frame();
    EXPECT_TRUE(lamp->enabled());
    EXPECT_TRUE(manager->working);
    EXPECT_NEAR(lamp->intensity(), 0.0f, 1e-4f);
    // About 0.08 s after the switch-on, still inside the wait. The next two checks fall at about
    // 0.48 s, part of the way up, and 1.08 s, when the fade is over.
    Seconds(0.06f);
    EXPECT_NEAR(lamp->intensity(), 0.0f, 1e-4f) << "waits 0.1 s before fading in";
    Seconds(0.4f);
    EXPECT_GT(lamp->intensity(), 0.2f);
    EXPECT_LT(lamp->intensity(), LightManager::kLitIntensity - 0.1f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(lamp->intensity(), LightManager::kLitIntensity);
    EXPECT_FALSE(manager->working);

    // Passing the lamp keeps it lit until it is more than 5 units behind.
    runner->SetPosition({0.0f, 0.0f, kEnable - 1.0f - kDisable - 0.5f});
    // The runner stands at 33.5 and the lamp at 29, so it is 4.5 behind and inside the limit.
    Seconds(1.0f);
    EXPECT_TRUE(lamp->enabled());
    EXPECT_FLOAT_EQ(lamp->intensity(), LightManager::kLitIntensity);

    // At 35 the lamp is 6 behind and starts to fade. It stays enabled until the fade ends, so
    // intensity falls first and enabled changes last.
    runner->SetPosition({0.0f, 0.0f, kEnable - 1.0f - kDisable + 1.0f});
    Frame();
    Seconds(0.4f);
    EXPECT_TRUE(lamp->enabled());
    EXPECT_LT(lamp->intensity(), LightManager::kLitIntensity - 0.1f);
    Seconds(0.5f);
    EXPECT_FALSE(lamp->enabled());
    EXPECT_NEAR(lamp->intensity(), 0.0f, 1e-4f);
    // At -6 the distance is also below 30, so a check of the upper limit alone would light the
    // lamp again; two seconds of frames rule that out.
    for (int i = 0; i < 100; ++i) {
        Frame();
        ASSERT_FALSE(lamp->enabled()) << "a lamp behind the runner stays dark, frame " << i;
    }
}

TEST_F(LampTest, ALitLampFarAheadFadesOut) {
    // Starts lit at distance 40, beyond the 30 at which it should be on, so it has to fade out
    // ahead of the runner as it does behind.
    MakeLamp(kEnable + 10.0f, true);
    Seconds(0.4f);
    EXPECT_TRUE(lamp->enabled());
    EXPECT_LT(lamp->intensity(), LightManager::kLitIntensity);
    Seconds(0.5f);
    EXPECT_FALSE(lamp->enabled());
}

// --- figures ---------------------------------------------------------------------------------

TEST_F(WorldDressingTest, TwoDancersAreTheTwoOtherCharacters) {
    MakeProfile({"Ava", "Bo", "Cy"});
    // Repeated because the choice may differ each time. With Ava selected, only Bo and Cy are
    // left; the set ignores who stands where, and a size of two also shows that they are not the
    // same character twice.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        auto* floor = engine::GameObject::Create("DanceFloor");
        floor->SetActive(false);
        auto* dance = floor->AddComponent<DanceFloorNPC>();
        dance->npc1 = &engine::GameObject::Create("Spot1", &floor->transform())->transform();
        dance->npc2 = &engine::GameObject::Create("Spot2", &floor->transform())->transform();
        dance->_animatorState = "Dance";
        floor->SetActive(true);
        Frame();
        const std::set<std::string> dancers{FigureAt(*dance->npc1.Get()), FigureAt(*dance->npc2.Get())};
        EXPECT_EQ(dancers, (std::set<std::string>{"Bo", "Cy"}));
        ASSERT_NE(dance->_anim1.Get(), nullptr);
        ASSERT_NE(dance->_anim2.Get(), nullptr);
        EXPECT_TRUE(dance->_anim1->GetCurrentStateInfo().IsName("Dance"));
        EXPECT_TRUE(dance->_anim2->GetCurrentStateInfo().IsName("Dance"));
        // Placed locally as in the template.
        const Vector3 local = dance->npc1->GetChild(0)->localPosition();
        EXPECT_FLOAT_EQ(local.y, 0.5f);
        engine::Object::DestroyImmediate(floor);
    }
}

TEST_F(WorldDressingTest, NoFigureWhenNoOtherCharacterIsLeft) {
    MakeProfile({"Ava", "Bo"});
    auto* floor = engine::GameObject::Create("DanceFloor");
    floor->SetActive(false);
    auto* dance = floor->AddComponent<DanceFloorNPC>();
    dance->npc1 = &engine::GameObject::Create("Spot1", &floor->transform())->transform();
    dance->npc2 = &engine::GameObject::Create("Spot2", &floor->transform())->transform();
    floor->SetActive(true);
    Frame();
    // The first spot takes the one character that is free, and the second stays empty instead of
    // repeating Bo or showing the selected Ava.
    EXPECT_EQ(FigureAt(*dance->npc1.Get()), "Bo");
    EXPECT_EQ(FigureAt(*dance->npc2.Get()), "") << "only the selected character and the first dancer are left";
    EXPECT_EQ(dance->_anim2.Get(), nullptr);
}

TEST_F(WorldDressingTest, SceneryFigureIsAnotherCharacterAndFlinchesOnHit) {
    MakeProfile({"Ava", "Bo"});
    auto* driver = engine::GameObject::Create("Driver")->AddComponent<NPCCharacterSpawn>();
    driver->_animatorState = "Idle";
    Frame();
    EXPECT_EQ(FigureAt(driver->transform()), "Bo");
    ASSERT_NE(driver->_animator.Get(), nullptr);
    EXPECT_TRUE(driver->_animator->GetCurrentStateInfo().IsName("Idle"));
    // The vehicle it drives passes a hit on to it.
    auto* vehicle = engine::GameObject::Create("Van")->AddComponent<VehicleObstacle>();
    vehicle->_characterSpawn = driver;
    vehicle->Hit();
    EXPECT_TRUE(driver->_animator->GetBool("Hit"));
}

TEST_F(WorldDressingTest, AReleasedFigureIsStoodAgainFromThePoolAsIfFresh) {
    MakeProfile({"Ava", "Bo"});
    SegmentPool& pool = SegmentPool::Acquire();
    auto* first = engine::GameObject::Create("Driver")->AddComponent<NPCCharacterSpawn>();
    first->_animatorState = "Idle";
    Frame();
    // Held in a local, since the release empties the spot while the object itself is kept.
    engine::GameObject* figure = first->_figure.Get();
    ASSERT_NE(figure, nullptr);
    // Leaves two marks on the figure, a raised trigger and an x of 3, which must both be gone when
    // it is stood again.
    first->_animator->SetTrigger("Hit");
    figure->transform().SetLocalPosition({3.0f, 0.0f, 0.0f});

    first->ReleaseFigure();
    EXPECT_EQ(first->transform().childCount(), 0);
    EXPECT_EQ(first->_animator.Get(), nullptr);
    EXPECT_FALSE(figure->activeSelf());

    auto* second = engine::GameObject::Create("Bystander")->AddComponent<NPCCharacterSpawn>();
    second->_animatorState = "Idle";
    Frame();
    EXPECT_EQ(second->_figure.Get(), figure) << "the kept figure, not a fresh clone";
    EXPECT_EQ(FigureAt(second->transform()), "Bo");
    EXPECT_FLOAT_EQ(figure->transform().localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(figure->transform().localPosition().y, 0.5f);
    ASSERT_NE(second->_animator.Get(), nullptr);
    EXPECT_TRUE(second->_animator->GetCurrentStateInfo().IsName("Idle"));
    EXPECT_FALSE(second->_animator->GetBool("Hit")) << "no flinch carried over from its last stand";
    // The one figure released was taken out again, so no spare copy of the model is left lying
    // free.
    EXPECT_EQ(pool.FreeCount(*engine::Resources::Load<engine::Prefab>("BoModel")), 0);
}

}  // namespace
