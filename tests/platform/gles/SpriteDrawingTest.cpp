/*
 * Draws sprites through the whole engine into an offscreen GL target and compares the pixels read
 * back with the colours expected. The window and a folder of generated pictures are shared by the
 * suite, while each test gets a fresh engine, target and canvas. A test adds objects, calls Render
 * to step one frame and copy the pixels out, then looks at them with At and Count, which see the
 * latest Render only. Other checks count texture uploads, log warnings and memory allocations over
 * frames.
 */
#include "GlesTestRig.h"
#include "platform/core/Log.h"
#include "platform/gles/GlesFramebuffer.h"
#include "platform/gles/GlesRenderer.h"
#include "platform/image/PngWriter.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/render/Render.h"
#include "platform/resources/Resources.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/UI.h"

#include <gtest/gtest.h>

#include "support/AllocationCounter.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace engine {
namespace {

// The canvas takes this same size as its reference resolution, so UI sizes in the tests can be
// read as target pixels.
constexpr int kWidth = 240;
constexpr int kHeight = 240;

struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};
// kSky is the black expected wherever nothing is drawn.
constexpr Rgb kMagenta{255, 0, 255}, kSky{0, 0, 0};

// GoogleTest finds this by argument-dependent lookup and uses it to print colours when a
// comparison fails.
void PrintTo(const Rgb& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// A picture of w × h whose pixels `paint` chooses.
template <class Paint>
void WritePng(const std::filesystem::path& file, int w, int h, Paint paint) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgb c = paint(x, y);
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                     static_cast<std::uint8_t>(c.b), 255});
        }
    }
    // A failed ASSERT returns from this function only; MakeAssets would carry on with its next
    // file.
    ASSERT_TRUE(PngWriter::Write(file, w, h, rgba));
}

void WriteText(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

// Draws into an offscreen target from a throw-away asset folder of small test pictures.
class SpriteDrawingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Null when no context can be made, which SetUp turns into a skip. The 64 × 64 size
        // doesn't limit the tests, since they draw into their own target.
        window_ = testing::OpenTestWindow(64, 64).release();
        MakeAssets();
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
        std::filesystem::remove_all(Root());
    }
    // NOTE: one folder per process: the test runner runs these tests side by side in separate processes.
    static std::filesystem::path Root() {
        return std::filesystem::temp_directory_path() / ("lanes_sprite_drawing_" + std::to_string(::getpid()));
    }

    static void MakeAssets() {
        const auto dir = Root() / "sprites";
        std::filesystem::create_directories(dir);
        // Quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
        WritePng(dir / "Quads.png", 8, 8, [](int x, int y) {
            return y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite);
        });
        WriteText(dir / "Quads.json", R"({"size": [8, 8]})");
        // An atlas of two 4 × 4 cells: green, then magenta.
        WritePng(dir / "Atlas.png", 8, 4, [](int x, int) { return x < 4 ? kGreen : kMagenta; });
        // Shows a part of a texture stored under another name. The rect is x, y, width, height, so
        // this one is the magenta cell.
        WriteText(dir / "AtlasRight.json", R"({"size": [4, 4], "texture": "Atlas", "rect": [4, 0, 4, 4]})");
        WriteText(dir / "AtlasFlip.json", R"({"size": [4, 4], "texture": "Atlas", "frames": 2, "columns": 2})");
        // 6 + 4 = 10 runs past the atlas's 8 texels, so the texture is good but the rect is
        // unusable.
        WriteText(dir / "TooBig.json", R"({"size": [4, 4], "texture": "Atlas", "rect": [6, 0, 4, 4]})");
        // Red and blue texels in a checker, on sides that halve to odd sizes (48 × 40 ... 6 × 5, 3 × 2, 1 × 1).
        WritePng(dir / "Checker.png", 48, 40, [](int x, int y) { return (x + y) % 2 == 0 ? kRed : kBlue; });
        WriteText(dir / "Checker.json", R"({"size": [48, 40]})");
        // A PNG cut off halfway, and a sprite with no picture at all.
        {
            std::vector<std::uint8_t> rgba(16 * 16 * 4, 200);
            const auto png = PngWriter::Encode(16, 16, rgba);
            // Half the file still holds the 33 bytes of signature and IHDR and ends inside the
            // pixel data, so the damage shows only once the pixels are decoded.
            std::ofstream(dir / "Broken.png", std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size() / 2));
        }
        WriteText(dir / "Broken.json", R"({"size": [16, 16]})");
        WriteText(dir / "NoPicture.json", R"({"size": [16, 16]})");
    }

    void SetUp() override {
        // A skip leaves SetUp here and the test body doesn't run, but TearDown still does; it then
        // finds null pointers and an empty oldRoot_, and leaves the resource root alone.
        if (!window_) GTEST_SKIP() << testing::kNoGlContext;
        oldRoot_ = Resources::Root();
        Resources::SetRoot(Root());
        testing::RenderRig rig;
        ASSERT_TRUE(rig.Build(kWidth, kHeight));
        // The rig is a local, so what it owns moves to the fixture. ui_ and renderer_ stay valid
        // because moving the unique_ptr doesn't move the Engine they belong to.
        engine_ = std::move(rig.engine);
        ui_ = rig.ui;
        renderer_ = rig.renderer;
        target_ = std::move(rig.target);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>()->SetReferenceResolution({kWidth, kHeight});
        canvas_ = &canvas->transform();
    }
    void TearDown() override {
        // The renderer was handed a plain pointer to the target, so the engine goes first. Left to
        // the destructor, the order would be the reverse, as target_ is declared after engine_.
        engine_.reset();
        target_.reset();
        if (!oldRoot_.empty()) Resources::SetRoot(oldRoot_);
    }

    // An image centred on the screen, 160 × 160 unless told.
    Image& AddImage(std::string_view sprite, Vector2 size = {160, 160}) {
        // The name matters: the atlas test looks this object up as "Image" to hide it. The
        // returned reference lasts only as long as the object.
        GameObject* go = GameObject::Create("Image", canvas_);
        go->AddComponent<RectTransform>()->SetSizeDelta(size);
        auto* image = go->AddComponent<Image>();
        image->SetSprite(sprite);
        return *image;
    }
    void Render() {
        // The frame must be drawn before it is read; pixels_ is reused from call to call.
        engine_->Step(1.0f / 60.0f);
        renderer_->ReadPixels(pixels_);
    }
    // (x, y) from the screen's centre, y down.
    Rgb At(int dx, int dy) const {
        // Row 0 is the top of the screen. At(-40, -40) is column 80 of row 80: (80 × 240 + 80) × 4
        // = byte 77120. Offsets must stay within -120 to 119, as nothing checks them.
        const auto i = (static_cast<std::size_t>(kHeight / 2 + dy) * kWidth + static_cast<std::size_t>(kWidth / 2 + dx)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    // Counts pixels whose red, green and blue differences add up to less than 12, so slight
    // rounding still matches; alpha is ignored.
    int Count(const Rgb& c) const {
        int n = 0;
        for (std::size_t i = 0; i < pixels_.size(); i += 4)
            n += std::abs(pixels_[i] - c.r) + std::abs(pixels_[i + 1] - c.g) + std::abs(pixels_[i + 2] - c.b) < 12;
        return n;
    }

    static SdlWindow* window_;
    std::filesystem::path oldRoot_;
    std::unique_ptr<Engine> engine_;
    UISystem* ui_ = nullptr;
    GlesRenderer* renderer_ = nullptr;
    std::unique_ptr<GlesFramebuffer> target_;
    Transform* canvas_ = nullptr;
    // RGBA bytes of the last Render, four to a pixel.
    std::vector<std::uint8_t> pixels_;
};

SdlWindow* SpriteDrawingTest::window_ = nullptr;

TEST_F(SpriteDrawingTest, ImageShowsItsPictureTheRightWayUp) {
    AddImage("Quads");
    Render();
    // The image reaches 80 pixels each way from the centre, so 40 is the middle of a quadrant,
    // well away from the filtered seams, and -100 lies outside the picture.
    EXPECT_EQ(At(-40, -40), kRed);
    EXPECT_EQ(At(40, -40), kGreen);
    EXPECT_EQ(At(-40, 40), kBlue);
    EXPECT_EQ(At(40, 40), kWhite);
    EXPECT_EQ(At(-100, 0), kSky);
}

// Drawn far smaller than it is, a picture samples its small mipmap levels: each must be there
// (a texture missing one draws black) and be the mean of the texels above it.
TEST_F(SpriteDrawingTest, PicturesDrawnSmallShowTheMeanOfTheirTexels) {
    // The checker has as many red texels as blue, so red and blue average 127.5 and green 0.
    constexpr Rgb kPurple{128, 0, 128};
    // From 48 texels across, these sides shrink the picture by 4, 8 and 16, around the levels of
    // 12 × 10, 6 × 5 and 3 × 2 texels.
    for (const float side : {12.0f, 6.0f, 3.0f}) {
        SCOPED_TRACE(side);
        GameObject* image = &AddImage("Checker", {side, side}).gameObject();
        Render();
        const Rgb c = At(0, 0);
        EXPECT_NEAR(c.r, kPurple.r, 3);
        EXPECT_NEAR(c.g, kPurple.g, 3);
        EXPECT_NEAR(c.b, kPurple.b, 3);
        // Removed at once, so the next and smaller image is not drawn together with this one.
        GameObject::DestroyImmediate(image);
    }
}

TEST_F(SpriteDrawingTest, ImageColourTintsThePicture) {
    AddImage("Quads").SetColor({1, 0, 0, 1});
    Render();
    EXPECT_EQ(At(40, 40), kRed) << "white times red";
    EXPECT_EQ(At(40, -40), kSky) << "green times red is black";
}

TEST_F(SpriteDrawingTest, FilledImagesCutThePictureWhereTheFillEnds) {
    Image& image = AddImage("Quads");
    image.SetType(ImageType::Filled);
    image.SetFillMethod(FillMethod::Horizontal);
    // Half of 160 pixels puts the cut at the screen's centre, with the samples 40 pixels to either
    // side of it. The horizontal fill is expected to keep the left half.
    image.SetFillAmount(0.5f);
    Render();
    EXPECT_EQ(At(-40, -40), kRed);
    EXPECT_EQ(At(-40, 40), kBlue);
    EXPECT_EQ(At(40, -40), kSky);
    image.SetFillMethod(FillMethod::Vertical);  // from the bottom: the lower half stays
    Render();
    EXPECT_EQ(At(-40, 40), kBlue);
    EXPECT_EQ(At(40, 40), kWhite);
    EXPECT_EQ(At(-40, -40), kSky);
}

TEST_F(SpriteDrawingTest, AtlasRectsAndFlipbookFramesPickTheirPartOfTheTexture) {
    AddImage("AtlasRight", {100, 100});
    Render();
    EXPECT_EQ(At(0, 0), kMagenta);
    // No green at all means that filtering at the rect's edge takes nothing from the neighbouring
    // cell.
    EXPECT_EQ(Count(kGreen), 0);
    // The image covers 100 × 100 pixels; the lower limit leaves room for blended edges.
    EXPECT_GT(Count(kMagenta), 90 * 90);
    EXPECT_EQ(renderer_->spriteTextureUploads(), 1);

    GameObject* go = GameObject::Create("Camera");
    go->transform().SetPosition({0, 0, -5});
    auto* camera = go->AddComponent<Camera>();
    camera->SetOrthographic(true);
    // This is half the view's height, so 2 units fill 240 pixels and one unit is 120.
    camera->SetOrthographicSize(1);
    camera->SetBackgroundColor(Color::Black());
    // Otherwise the UI image would still cover the centre with magenta and hide the billboard.
    GameObject::Find("Image")->SetActive(false);
    GameObject* billboard = GameObject::Create("Billboard");
    auto* sprite = billboard->AddComponent<SpriteRenderer>();
    sprite->SetSprite("AtlasFlip");
    sprite->SetBillboard(true);
    billboard->transform().SetLocalScale({25, 25, 1});  // 4 px at 100 px a unit: 1 unit across
    // Frame 2 of a two-frame flipbook is expected to wrap round to frame 0, green again.
    for (const auto& [frame, color] : {std::pair{0, kGreen}, std::pair{1, kMagenta}, std::pair{2, kGreen}}) {
        sprite->SetFrame(frame);
        Render();
        EXPECT_EQ(At(0, 0), color) << "frame " << frame;
        // The quad ends 60 pixels from the centre, so 100 is background.
        EXPECT_EQ(At(0, 100), kSky) << "the quad is one unit of the view's two";
    }
    EXPECT_EQ(renderer_->spriteTextureUploads(), 1) << "the atlas is sent once for every sprite that shows it";
}

TEST_F(SpriteDrawingTest, InlineSpritesInTextShowTheirPicture) {
    GameObject* go = GameObject::Create("Label", canvas_);
    go->AddComponent<RectTransform>()->SetSizeDelta({220, 120});
    auto* label = go->AddComponent<TextLabel>();
    label->SetText("<sprite name=\"Quads\"><sprite name=\"NoPicture\">");
    label->SetFontSize(80);
    // Green on purpose: if the text colour tinted the picture, its red and blue parts would turn
    // black and its white part green, and the counts below would fail.
    label->SetColor({0, 1, 0, 1});
    label->SetAlignment(TextAlignment::MiddleCenter);
    Render();
    // The picture keeps its own colours; the one without a picture is a box in the text colour.
    EXPECT_GT(Count(kRed), 400);
    EXPECT_GT(Count(kBlue), 400);
    EXPECT_GT(Count(kWhite), 400);
    // A picture 80 pixels square has one green quadrant of 40 × 40 = 1600 pixels. Passing 3600
    // therefore takes a green box as well.
    EXPECT_GT(Count(kGreen), 2 * 1600 + 400);
}

TEST_F(SpriteDrawingTest, UnusablePicturesDrawFlatColourWithOneWarningEach) {
    // Must exist before the first Render, because the warnings come once and later frames don't
    // repeat them.
    LogCapture log;
    AddImage("Broken", {60, 60}).transform().SetLocalPosition({-60, 0, 0});
    AddImage("NoPicture", {60, 60}).transform().SetLocalPosition({0, 70, 0});  // up: y grows upwards
    AddImage("TooBig", {60, 60}).transform().SetLocalPosition({60, 0, 0});
    // Several frames, so that a warning given on every frame would be counted four times.
    for (int i = 0; i < 4; ++i) Render();
    // White is the colour of an image whose tint nobody has set, drawn here without a texture.
    EXPECT_EQ(At(-60, 0), kWhite);
    EXPECT_EQ(At(0, -70), kWhite);
    EXPECT_EQ(At(60, 0), kWhite);
    EXPECT_EQ(log.CountContaining("sprite 'Broken'"), 1);
    EXPECT_EQ(log.CountContaining("Broken.png: the PNG's pixel data is damaged"), 1);
    EXPECT_EQ(log.CountContaining("sprite 'NoPicture'"), 1);
    EXPECT_EQ(log.CountContaining("sprites/NoPicture.png is missing"), 1);
    EXPECT_EQ(log.CountContaining("sprite 'TooBig': its rect"), 1);
    EXPECT_EQ(renderer_->spriteTextureUploads(), 1) << "only the atlas under TooBig is a good picture";
    // Counting starts here, after the frames that loaded the files and logged the warnings.
    // StepFrames is used in place of Render to keep the pixel read-back out of the count.
    const AllocationCounter allocations;
    engine_->StepFrames(3, 1.0f / 60.0f);
    EXPECT_EQ(allocations.Count(), 0u) << "falling back costs a steady frame nothing";
}

TEST_F(SpriteDrawingTest, SteadyFramesWithPicturesAllocateNothing) {
    AddImage("Quads", {80, 80});
    AddImage("AtlasRight", {40, 40}).transform().SetLocalPosition({0, 80, 0});
    GameObject* go = GameObject::Create("Label", canvas_);
    go->AddComponent<RectTransform>()->SetSizeDelta({220, 40});
    go->transform().SetLocalPosition({0, -80, 0});
    go->AddComponent<TextLabel>()->SetText("<sprite name=\"Quads\"> 1,234 <sprite name=\"AtlasRight\">");
    GameObject* camera = GameObject::Create("Camera");
    camera->transform().SetPosition({0, 0, -5});
    camera->AddComponent<Camera>();
    // Twenty billboards in rows of five, x from -2 to 2 and y from -2 to 1, all showing one atlas.
    // Frame numbers up to 19 go through the wrap as well.
    for (int i = 0; i < 20; ++i) {
        GameObject* coin = GameObject::Create("Coin");
        coin->transform().SetPosition({static_cast<float>(i % 5) - 2.0f, static_cast<float>(i / 5) - 2.0f, 0});
        auto* sprite = coin->AddComponent<SpriteRenderer>();
        sprite->SetSprite("AtlasFlip");
        sprite->SetFrame(i);
        sprite->SetBillboard(true);
    }
    // Warm-up: one-time work such as loading the pictures and growing buffers has to happen before
    // the counter below is made.
    engine_->StepFrames(5, 1.0f / 60.0f);
    const AllocationCounter allocations;
    engine_->StepFrames(3, 1.0f / 60.0f);
    EXPECT_EQ(allocations.Count(), 0u) << "a steady frame allocates nothing";
}

}  // namespace
}  // namespace engine
