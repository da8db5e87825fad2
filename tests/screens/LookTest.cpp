// What the player sees, in a real window drawn by the GL ES renderer: screenshots of the menu, a
// run in each world, the night look and the end screen, written to PNG files the way
// `lanes --screenshot` writes them and read back. They are checked for what must be there, not
// pixel by pixel: a picture that is not blank, the sky above the road, the HUD's text.

#include "MenuFlowFixture.h"

#include "platform/image/PngReader.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

struct Rgb {
    double r = 0, g = 0, b = 0;
    double Luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

// One screenshot, with regions named as fractions of its size (0, 0 the top-left).
class Shot {
public:
    explicit Shot(engine::Bitmap bitmap) : bitmap_(std::move(bitmap)) {}

    // The mean colour of a region.
    Rgb Mean(double x0, double y0, double x1, double y1) const {
        Rgb sum;
        int n = 0;
        ForEach(x0, y0, x1, y1, [&](const std::uint8_t* p) {
            sum.r += p[0];
            sum.g += p[1];
            sum.b += p[2];
            ++n;
        });
        return n > 0 ? Rgb{sum.r / n, sum.g / n, sum.b / n} : Rgb{};
    }

    // The share of a region's pixels brighter than `luma`: text and icons on a darker ground.
    double BrightShare(double x0, double y0, double x1, double y1, double luma) const {
        int bright = 0;
        int n = 0;
        ForEach(x0, y0, x1, y1, [&](const std::uint8_t* p) {
            bright += Rgb{double(p[0]), double(p[1]), double(p[2])}.Luma() > luma ? 1 : 0;
            ++n;
        });
        return n > 0 ? static_cast<double>(bright) / n : 0.0;
    }

    // How many distinct colours (quantised) the whole picture has: a blank frame has one or two.
    int ColourCount() const {
        std::vector<bool> seen(4096, false);
        int count = 0;
        ForEach(0, 0, 1, 1, [&](const std::uint8_t* p) {
            const int key = (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4);
            if (!seen[static_cast<std::size_t>(key)]) {
                seen[static_cast<std::size_t>(key)] = true;
                ++count;
            }
        });
        return count;
    }

private:
    template <class F>
    void ForEach(double x0, double y0, double x1, double y1, F&& f) const {
        const int w = bitmap_.width;
        const int h = bitmap_.height;
        for (int y = static_cast<int>(y0 * h); y < std::min(h, static_cast<int>(y1 * h)); ++y) {
            for (int x = static_cast<int>(x0 * w); x < std::min(w, static_cast<int>(x1 * w)); ++x) {
                f(bitmap_.rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4);
            }
        }
    }

    engine::Bitmap bitmap_;
};

class LookTest : public MenuFlowFixture {
protected:
    void SetUp() override {
        windowed = true;
        MenuFlowFixture::SetUp();
    }

    // The frame just drawn, through a PNG file.
    std::optional<Shot> Screenshot(const char* name) {
        if (!platform->hasWindow()) {
            ADD_FAILURE() << "no window could be opened; the look cannot be checked";
            return std::nullopt;
        }
        const std::filesystem::path file = dataDir / (std::string(name) + ".png");
        if (!platform->SaveScreenshot(file)) {
            ADD_FAILURE() << "screenshot " << file << " was not written";
            return std::nullopt;
        }
        auto bitmap = engine::PngReader::Read(file);
        if (!bitmap) {
            ADD_FAILURE() << "screenshot " << file << " does not read back";
            return std::nullopt;
        }
        return Shot(std::move(*bitmap));
    }

    // Into a run with the selected world and let it go on for a few seconds.
    void PlayFor(int frames) {
        ASSERT_TRUE(Tap("OnPlayPressed"));
        Frames(frames);
        ASSERT_EQ(Status(), GameStatus::running) << "the runner should still be running";
    }

    static void CheckRun(const Shot& shot) {
        EXPECT_GT(shot.ColourCount(), 20) << "a blank frame";
        const Rgb sky = shot.Mean(0.0, 0.15, 1.0, 0.22);
        const Rgb road = shot.Mean(0.3, 0.85, 0.7, 0.95);
        EXPECT_GT(sky.b, sky.r) << "the sky above the road is blue";
        EXPECT_LT(std::abs(road.r - road.b), 40.0) << "the road in front of the runner is grey";
        EXPECT_GT(shot.BrightShare(0.0, 0.0, 0.35, 0.15, 200.0), 0.01) << "the HUD's score and coins are drawn";
    }
};

TEST_F(LookTest, TheMenuShowsItsBarTheSkyAndTheButtons) {
    Launch(TutorialDone);
    ASSERT_TRUE(StepUntil([] { return engine::UISystem::Instance()->TappableButtonCalling("OnPlayPressed"); }, 5 * kSecond));
    Frames(kSecond);
    const auto shot = Screenshot("menu");
    ASSERT_TRUE(shot);
    EXPECT_GT(shot->ColourCount(), 20) << "a blank frame";
    EXPECT_GT(shot->BrightShare(0.0, 0.0, 1.0, 0.1, 180.0), 0.01) << "the coins and best score in the top bar";
    const Rgb sky = shot->Mean(0.2, 0.15, 0.8, 0.3);
    EXPECT_GT(sky.b, sky.r) << "the sky behind the carousel";
}

TEST_F(LookTest, ARunInEachWorldShowsSkyRoadAndHud) {
    Launch([](engine::KeyValueStore& store) {
        TutorialDone(store);
        store.SetInt(SaveKeys::PREFS_PURCHASED_BURROWBY_PARK, 1);
    });
    PlayFor(3 * kSecond);
    const auto glimmerton = Screenshot("run_glimmerton");
    ASSERT_TRUE(glimmerton);
    CheckRun(*glimmerton);

    Quit();
    Launch();
    ASSERT_TRUE(Tap("OnChangeWorldPressed"));
    ASSERT_EQ(Challenges()->World(), ChallengeWorld::BurrowbyPark);
    PlayFor(3 * kSecond);
    const auto burrowby = Screenshot("run_burrowbypark");
    ASSERT_TRUE(burrowby);
    CheckRun(*burrowby);
}

TEST_F(LookTest, FromRankFortyTheRunIsANightParty) {
    Launch(TutorialDone);
    PlayFor(3 * kSecond);
    const auto day = Screenshot("day");
    ASSERT_TRUE(day);
    Quit();
    Launch([](engine::KeyValueStore& store) { store.SetInt(SaveKeys::PREFS_CHALLENGE_RANK_GLIMMERTON, 40); });
    ASSERT_GE(Challenges()->ChallengeRank(), 40);
    PlayFor(3 * kSecond);
    const auto night = Screenshot("night");
    ASSERT_TRUE(night);
    CheckRun(*night);
    EXPECT_LT(night->Mean(0.0, 0.15, 1.0, 0.22).Luma(), day->Mean(0.0, 0.15, 1.0, 0.22).Luma() - 10.0)
        << "the night sky is darker than the day's";
}

TEST_F(LookTest, TheEndScreenShowsItsPanelsAndButtons) {
    Launch(TutorialDone);
    ASSERT_TRUE(Tap("OnPlayPressed"));
    ASSERT_TRUE(StepUntil([] { return Status() == GameStatus::endgame; }, 2 * 60 * kSecond));
    ASSERT_TRUE(StepUntil([] { return engine::UISystem::Instance()->TappableButtonCalling("OnNextPressed"); },
                          20 * kSecond));
    Frames(2 * kSecond);
    const auto shot = Screenshot("end");
    ASSERT_TRUE(shot);
    EXPECT_GT(shot->ColourCount(), 20) << "a blank frame";
    EXPECT_GT(shot->BrightShare(0.1, 0.1, 0.9, 0.9, 200.0), 0.02) << "the challenge list, score and buttons";
}

}  // namespace
