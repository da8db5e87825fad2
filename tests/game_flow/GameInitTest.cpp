/*
 * Checks the set-up that GameInit does at start: a target of 60 frames a second, and on small
 * screens a lower quality level and nearer fog. The first test calls OnGameLoaded() directly for
 * five screen sizes; the second goes through Install(), which waits for a scene load and then
 * disconnects. These settings are global, so SetUp gives the fog known distances and TearDown
 * resets the render state.
 */
#include "GameSceneFixture.h"

#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"

namespace {

class GameInitTest : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        engine::RenderSettings::SetFogStartDistance(40.0f);
        engine::RenderSettings::SetFogEndDistance(120.0f);
    }
    void TearDown() override {
        engine::ResetRenderState();
        GameSceneFixture::TearDown();
    }
};

// Only a screen whose longer side is below 1280 pixels gets the lighter set-up.
TEST_F(GameInitTest, SmallScreensLoseOneQualityStepAndBringTheFogNearer) {
    const struct {
        int width, height;
        bool lighter;
    } cases[] = {{1280, 720, false}, {1136, 640, true}, {720, 1280, false}, {640, 1136, true}, {1920, 1080, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        // OnGameLoaded() works on the current values, so they are put back for each case;
        // otherwise the two small screens would add up.
        engine::QualitySettings::Reset();
        const int full = engine::QualitySettings::GetQualityLevel();
        engine::RenderSettings::SetFogStartDistance(40.0f);
        engine::RenderSettings::SetFogEndDistance(120.0f);
        engine::Time::SetTargetFrameRate(-1);
        headless->SetScreen(c.width, c.height, 160.0f);
        Frame();  // the input service reports the new screen

        GameInit::OnGameLoaded();
        EXPECT_EQ(engine::Time::targetFrameRate(), 60);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.lighter ? full - 1 : full);
        // Both distances come 15 nearer, so the fog band stays 80 deep.
        EXPECT_EQ(engine::RenderSettings::fogStartDistance(), c.lighter ? 25.0f : 40.0f);
        EXPECT_EQ(engine::RenderSettings::fogEndDistance(), c.lighter ? 105.0f : 120.0f);
    }
}

TEST_F(GameInitTest, InstalledItRunsOnceAfterTheFirstSceneLoadAndThenLetsGo) {
    headless->SetScreen(1136, 640, 160.0f);
    Frame();
    const int full = engine::QualitySettings::GetQualityLevel();

    GameInit::Install();
    EXPECT_TRUE(GameInit::IsInstalled());
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), full) << "nothing before a scene has loaded";

    ASSERT_NE(LoadGameScene(), nullptr);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), full - 1);
    EXPECT_EQ(engine::RenderSettings::fogEndDistance(), 105.0f);
    EXPECT_FALSE(GameInit::IsInstalled()) << "the connection is dropped";

    // A handler still connected would run again here, and the quality could drop a second step.
    engine::SceneManager::LoadScene("CycleTest");
    Frame();
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), full - 1) << "a second load changes nothing";
    EXPECT_EQ(engine::RenderSettings::fogStartDistance(), 25.0f);
}

}  // namespace
