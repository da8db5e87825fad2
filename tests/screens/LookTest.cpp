// What the player sees, in a real window drawn by the GL ES renderer: screenshots of the menu, a
// run in each world, the night look and the end screen, written to PNG files the way
// `lanes --screenshot` writes them and read back. They are checked for what must be there, not
// pixel by pixel: a picture that is not blank, the sky above the road, the HUD's text; and, from
// the UI model of the same frame, the texts a player must read and the buttons they must find,
// each drawn in its own colour where the model places it.

#include "MenuFlowFixture.h"

#include "framework/ScreenManager.h"
#include "platform/core/Format.h"
#include "platform/image/PngReader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "screens/EndScreen.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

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

    // The most common colour of a region, quantised to 16 levels a channel (the bucket's middle).
    Rgb Dominant(double x0, double y0, double x1, double y1) const {
        std::vector<int> counts(4096, 0);
        ForEach(x0, y0, x1, y1, [&](const std::uint8_t* p) {
            ++counts[static_cast<std::size_t>((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4))];
        });
        const auto top = static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
        return Rgb{double((top >> 8) * 16 + 8), double(((top >> 4) & 15) * 16 + 8), double((top & 15) * 16 + 8)};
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

    // The texts of this frame's UI model that a player can read: live labels on a canvas, not
    // transparent, their centre on the screen.
    static std::vector<std::string> VisibleTexts() {
        const engine::UISystem* ui = engine::UISystem::Instance();
        const engine::Vector2 screen = ui->screenSize();
        std::vector<std::string> texts;
        for (const engine::TextLabel* label : ui->labels()) {
            if (!label->isActiveAndEnabled() || label->IsWorldSpace() || label->color().a < 0.1f) continue;
            const auto* rect = label->gameObject().GetComponent<engine::RectTransform>();
            const auto at = rect != nullptr ? ui->ScreenPointOf(*rect) : std::nullopt;
            if (!at || at->x < 0 || at->y < 0 || at->x > screen.x || at->y > screen.y) continue;
            texts.push_back(label->text());
        }
        return texts;
    }

    static void ExpectShown(const std::vector<std::string>& texts, const std::string& wanted, const char* what) {
        const bool found = std::any_of(texts.begin(), texts.end(),
                                       [&](const std::string& t) { return t.find(wanted) != std::string::npos; });
        EXPECT_TRUE(found) << what << ": no visible label reads \"" << wanted << "\"";
    }

    // A button a finger can reach that calls `handler`, checked against the picture of the same
    // frame: its graphic's colour is what the picture shows most over its rectangle. Returns its
    // centre as fractions of the picture (0, 0 top-left), or none when there is no such button.
    static std::optional<engine::Vector2> ExpectButtonDrawn(const Shot& shot, std::string_view handler) {
        const engine::UISystem* ui = engine::UISystem::Instance();
        const engine::Button* button = ui->TappableButtonCalling(handler);
        if (button == nullptr) {
            ADD_FAILURE() << "no button a finger can reach calls " << handler;
            return std::nullopt;
        }
        const engine::Graphic* graphic = button->targetGraphic();
        const auto* rect = graphic != nullptr ? graphic->gameObject().GetComponent<engine::RectTransform>() : nullptr;
        const engine::Canvas* canvas = nullptr;  // the root one, as the hit test takes it
        for (const engine::GameObject* go = rect != nullptr ? &rect->gameObject() : nullptr; go != nullptr;
             go = go->ParentObject()) {
            if (const auto* found = go->GetComponent<engine::Canvas>()) canvas = found;
        }
        if (rect == nullptr || canvas == nullptr) {
            ADD_FAILURE() << handler << ": its button has no graphic on a canvas";
            return std::nullopt;
        }
        const engine::Vector2 screen = ui->screenSize();
        const engine::Rect r = rect->canvasRect();
        const engine::Vector2 lo = canvas->CanvasToScreen({r.xMin(), r.yMin()});
        const engine::Vector2 hi = canvas->CanvasToScreen({r.xMax(), r.yMax()});
        // Screen pixels have their origin lower-left; the picture's rows run top-down.
        const double x0 = lo.x / screen.x, x1 = hi.x / screen.x;
        const double y0 = 1.0 - hi.y / screen.y, y1 = 1.0 - lo.y / screen.y;
        EXPECT_TRUE(x0 >= -0.01 && x1 <= 1.01 && y0 >= -0.01 && y1 <= 1.01) << handler << " reaches off the screen";
        const auto centre = engine::Vector2(static_cast<float>((x0 + x1) / 2), static_cast<float>((y0 + y1) / 2));
        // A sprite's own pixels tint the colour; only a flat graphic must show exactly its colour.
        if (const auto* image = dynamic_cast<const engine::Image*>(graphic); image != nullptr && image->sprite()) {
            return centre;
        }
        const engine::Color c = graphic->color();
        const Rgb drawn = shot.Dominant(x0, y0, x1, y1);
        const Rgb model{c.r * 255.0, c.g * 255.0, c.b * 255.0};
        EXPECT_LT(std::max({std::abs(drawn.r - model.r), std::abs(drawn.g - model.g), std::abs(drawn.b - model.b)}), 40.0)
            << handler << ": the picture shows (" << drawn.r << ", " << drawn.g << ", " << drawn.b
            << ") where the button of colour (" << model.r << ", " << model.g << ", " << model.b << ") is";
        return centre;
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

    // What the menu must tell and offer, from the UI model of the frame just drawn.
    const std::vector<std::string> texts = VisibleTexts();
    ExpectShown(texts, engine::Format("{0:n0}", Profile()->Coin()), "the coins");
    ExpectShown(texts, engine::Format("{0:n0}", Profile()->TopScore()), "the best score");
    ExpectShown(texts, Profile()->SelectedCharacter().CharacterName(), "the selected character");
    const auto play = ExpectButtonDrawn(*shot, "OnPlayPressed");
    ASSERT_TRUE(play);
    EXPECT_GT(play->y, 0.5f) << "Play sits in the lower half, under the carousel";
    const auto settings = ExpectButtonDrawn(*shot, "OnSettingsPressed");
    ASSERT_TRUE(settings);
    EXPECT_LT(settings->y, 0.2f) << "Settings sits in the top bar";
    const auto right = ExpectButtonDrawn(*shot, "OnScrollCharactersRight");
    const auto world = ExpectButtonDrawn(*shot, "OnChangeWorldPressed");
    ASSERT_TRUE(right && world);
    EXPECT_GT(right->x, 0.5f) << "the right arrow is on the right";
    EXPECT_GT(world->y, play->y) << "Change World is under Play";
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

    // What the end screen must tell and offer, from the UI model of the frame just drawn.
    const std::vector<std::string> texts = VisibleTexts();
    ExpectShown(texts, engine::Format("{0:n0}", Game()->Score()), "the run's score, with its distance");
    ExpectShown(texts, engine::Format("{0:n0}", Game()->Distance()), "the run's distance");
    for (const auto& record : Challenges()->CurrentWorld().activeChallenges) {
        ExpectShown(texts, record->Description(), "a challenge of the run");
    }
    const auto next = ExpectButtonDrawn(*shot, "OnNextPressed");
    const auto home = ExpectButtonDrawn(*shot, "OnHomePressed");
    ASSERT_TRUE(next && home);
    EXPECT_GT(next->y, 0.6f) << "Next sits under the panels";
    EXPECT_GT(home->y, 0.6f) << "Home sits under the panels";
    EXPECT_GT(std::abs(next->x - home->x), 0.1f) << "Next and Home stand side by side, not on top of each other";
}

}  // namespace
