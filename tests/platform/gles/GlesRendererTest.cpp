#include "GlesTestRig.h"
#include "platform/gles/GlesFramebuffer.h"
#include "platform/gles/GlesRenderer.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/render/Render.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/UI.h"

#include <gtest/gtest.h>

#include "platform/gles/PngWriter.h"
#include "support/AllocationCounter.h"
#include "platform/particles/Particles.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace engine {
namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;
const Color kSky{0.1f, 0.2f, 0.6f, 1.0f};

struct Rgba {
    int r, g, b, a;
};

class GlesRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window_ = testing::OpenTestWindow(kWidth, kHeight).release();
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }

    void SetUp() override {
        if (!window_) GTEST_SKIP() << testing::kNoGlContext;
        testing::RenderRig rig;
        ASSERT_TRUE(rig.Build(kWidth, kHeight));
        engine_ = std::move(rig.engine);
        ui_ = rig.ui;
        renderer_ = rig.renderer;
        target_ = std::move(rig.target);
    }
    void TearDown() override {
        engine_.reset();
        target_.reset();
    }

    // Looks at the origin from behind and above, as the game's camera looks down the track.
    Camera& AddCamera() {
        GameObject* go = GameObject::Create("Camera");
        go->transform().SetPosition({0, 3, -6});
        go->transform().SetRotation(glm::angleAxis(glm::atan(2.5f / 6.0f), Vector3(1, 0, 0)));
        auto* camera = go->AddComponent<Camera>();
        camera->SetBackgroundColor(kSky);
        return *camera;
    }
    MeshRenderer& AddMesh(PrimitiveType type, const Vector3& at, const Color& color) {
        GameObject* go = GameObject::Create("Mesh");
        go->transform().SetPosition(at);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetPrimitive(type);
        r->SetColor(color);
        return *r;
    }
    void AddLight() {
        GameObject* go = GameObject::Create("Sun");
        go->transform().SetRotation(glm::angleAxis(kPi / 6.0f, Vector3(1, 0, 0)));
        go->AddComponent<Light>();
    }
    // A plain grey ground seen by the camera; returns the colour in the middle of the view, which
    // looks at the ground 1.2 ahead of the origin.
    Rgba GroundInView() {
        AddCamera();
        AddMesh(PrimitiveType::Plane, {0, 0, 0}, {0.8f, 0.8f, 0.8f, 1}).material().SetShader("Unlit");
        Render();
        return At(kWidth / 2, kHeight / 2);
    }
    BlobShadow& AddShadow(const Vector3& at, float size, float opacity) {
        GameObject* go = GameObject::Create("Shadow");
        go->transform().SetPosition(at);
        auto* shadow = go->AddComponent<BlobShadow>();
        shadow->SetSize(size);
        shadow->SetOpacity(opacity);
        return *shadow;
    }
    static void Fog(const Color& color, float start, float end) {
        RenderSettings::SetFog(true);
        RenderSettings::SetFogColor(color);
        RenderSettings::SetFogStartDistance(start);
        RenderSettings::SetFogEndDistance(end);
    }
    void Render() {
        engine_->Step(1.0f / 60.0f);
        renderer_->ReadPixels(pixels_);
    }
    // Set LANES_SCREENSHOT_DIR to look at what a test drew.
    void Keep(const char* name) const {
        if (const char* dir = std::getenv("LANES_SCREENSHOT_DIR"))
            PngWriter::Write(std::filesystem::path(dir) / name, kWidth, kHeight, pixels_);
    }
    Rgba At(int x, int y) const {
        const auto i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
    }
    static bool IsSky(const Rgba& p) {
        return std::abs(p.r - 26) <= 2 && std::abs(p.g - 51) <= 2 && std::abs(p.b - 153) <= 2;
    }
    // A label of `size` in the middle of a canvas as big as the picture.
    static TextLabel* AddCanvasLabel(const Vector2& size) {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>()->SetReferenceResolution({kWidth, kHeight});
        GameObject* go = GameObject::Create("Label", &canvas->transform());
        go->AddComponent<RectTransform>()->SetSizeDelta(size);
        return go->AddComponent<TextLabel>();
    }
    int CountNotSky(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += IsSky(At(x, y)) ? 0 : 1;
        return n;
    }
    struct BoxPair {
        int draws = 0;  // for the unit box
        int seen = 0;   // pixels the unit box covered
        int apart = 0;  // channels that differ between the two pictures
    };
    // Draws a unit box, then the same box made in code (which has no box shade) in the shaded
    // colour, and compares the two pictures; both are hidden again.
    BoxPair DrawBesideTheBoxMadeInCode(const Vector3& at, const Quaternion& turn, const Vector3& scale) {
        BoxPair pair;
        const Color color{0.9f, 0.3f, 0.2f, 1};
        MeshRenderer& box = AddMesh(PrimitiveType::Box, at, color);
        box.transform().SetRotation(turn);
        box.transform().SetLocalScale(scale);
        Render();
        pair.draws = renderer_->drawCalls();
        pair.seen = CountNotSky(0, 0, kWidth, kHeight);
        const std::vector<std::uint8_t> unit = pixels_;
        box.gameObject().SetActive(false);
        MeshRenderer& alone = AddMesh(PrimitiveType::Box, at, {color.r * 0.78f, color.g * 0.78f, color.b * 0.78f, 1});
        alone.SetMesh(std::make_shared<const Mesh>(Mesh::Generate(PrimitiveType::Box)));
        alone.transform().SetRotation(turn);
        alone.transform().SetLocalScale(scale);
        Render();
        for (std::size_t i = 0; i < pixels_.size(); ++i) pair.apart += std::abs(pixels_[i] - unit[i]) > 2 ? 1 : 0;
        alone.gameObject().SetActive(false);
        return pair;
    }

    static SdlWindow* window_;
    std::unique_ptr<Engine> engine_;
    UISystem* ui_ = nullptr;
    GlesRenderer* renderer_ = nullptr;
    std::unique_ptr<GlesFramebuffer> target_;
    std::vector<std::uint8_t> pixels_;
};

SdlWindow* GlesRendererTest::window_ = nullptr;

TEST_F(GlesRendererTest, DrawsTheSceneAndTheCanvasWhereTheyBelong) {
    AddCamera();
    AddLight();
    AddMesh(PrimitiveType::Plane, {0, 0, 0}, {0.3f, 0.8f, 0.3f, 1});
    AddMesh(PrimitiveType::Box, {0, 0.5f, 0}, {0.9f, 0.1f, 0.1f, 1});

    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>()->SetReferenceResolution({kWidth, kHeight});
    GameObject* bar = GameObject::Create("Bar", &canvasObject->transform());
    auto* barRect = bar->AddComponent<RectTransform>();
    barRect->SetAnchoredPosition({0, -180});
    barRect->SetSizeDelta({200, 40});
    bar->AddComponent<Image>()->SetColor({1, 1, 0, 1});
    GameObject* title = GameObject::Create("Title", &canvasObject->transform());
    auto* titleRect = title->AddComponent<RectTransform>();
    titleRect->SetAnchoredPosition({0, 170});
    titleRect->SetSizeDelta({240, 60});
    auto* label = title->AddComponent<TextLabel>();
    label->SetText("Lanes <s>42</s>");
    label->SetFontSize(40);
    label->SetAlignment(TextAlignment::MiddleCenter);

    Render();
    Keep("scene.png");
    EXPECT_TRUE(IsSky(At(0, 0)));
    EXPECT_TRUE(IsSky(At(kWidth - 1, 0)));
    const Rgba box = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(box.r, 150);
    EXPECT_LT(box.g, 60);
    EXPECT_LT(box.b, 60);
    const Rgba plane = At(20, kHeight - 20);
    EXPECT_GT(plane.g, plane.r);
    EXPECT_GT(plane.g, plane.b);
    // The bar sits 180 canvas units below the centre.
    const Rgba image = At(kWidth / 2, kHeight / 2 + 180);
    EXPECT_GT(image.r, 240);
    EXPECT_GT(image.g, 240);
    EXPECT_LT(image.b, 20);
    if (renderer_->hasFont()) {
        // The title's rect, 170 above the centre, is sky except where the letters are.
        const int top = kHeight / 2 - 170 - 30;
        EXPECT_GT(CountNotSky(15, top, kWidth - 15, top + 60), 200);
    }
    EXPECT_LE(renderer_->drawCalls(), 3);  // plane, box, UI
}

TEST_F(GlesRendererTest, ManyEqualBoxesGoOutInOneBatch) {
    AddCamera();
    AddLight();
    for (int i = 0; i < 100; ++i) {
        // Each its own colour (an own material copy): colour travels per instance, not per draw.
        AddMesh(PrimitiveType::Box, {static_cast<float>(i % 10 - 5), 0.5f, static_cast<float>(i / 10)},
                {0.1f * static_cast<float>(i % 10), 0.5f, 0.5f, 1});
    }
    Render();
    EXPECT_EQ(renderer_->drawCalls(), 1);
    EXPECT_GT(CountNotSky(0, 0, kWidth, kHeight), kWidth * kHeight / 20);
}

// A frame as busy as a run gets: track pieces in several meshes and colours, see-through and
// fading ones, point lights, shadows, sprites, particles and a HUD.
TEST_F(GlesRendererTest, BusySceneStaysUnderTheDrawCallBudget) {
    AddCamera().transform().SetPosition({0, 3, -10});
    AddLight();
    const PrimitiveType shapes[] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                    PrimitiveType::Capsule, PrimitiveType::Quad};
    for (int i = 0; i < 400; ++i) {
        const float lane = static_cast<float>(i % 3 - 1) * 2.0f;
        MeshRenderer& r = AddMesh(shapes[i % 5], {lane, 0.5f, static_cast<float>(i / 3) * 1.5f},
                                  {static_cast<float>(i % 7) / 7.0f, 0.6f, 0.3f, 1});
        if (i % 10 == 0) r.SetFloat("_Fade", 0.5f);
    }
    AddMesh(PrimitiveType::Plane, {0, 0, 50}, {0.4f, 0.4f, 0.45f, 1}).transform().SetLocalScale({1, 1, 12});
    for (int i = 0; i < 4; ++i) {
        GameObject* lamp = GameObject::Create("Lamp");
        lamp->transform().SetPosition({0, 2, static_cast<float>(i) * 10.0f});
        auto* light = lamp->AddComponent<Light>();
        light->SetType(LightType::Point);
        light->SetColor({1, 0.8f, 0.4f, 1});
        light->SetRange(8);
    }
    for (int i = 0; i < 60; ++i) {
        GameObject* go = GameObject::Create("Coin");
        go->transform().SetPosition({static_cast<float>(i % 3 - 1) * 2.0f, 1.0f, static_cast<float>(i)});
        go->AddComponent<BlobShadow>()->SetSize(0.6f);
        auto* sprite = go->AddComponent<SpriteRenderer>();
        sprite->SetSprite(std::make_shared<Sprite>("Coin", Vector2{50, 50}));
        sprite->SetBillboard(true);
    }
    RegisterParticleTypes();
    engine_->AddSystem<ParticleManager>(SystemOrder::Particles);
    GameObject* sparks = GameObject::Create("Sparks");
    sparks->AddComponent<ParticleSystem>()->Emit(200);
    GameObject* hud = GameObject::Create("HUD");
    hud->AddComponent<RectTransform>();
    hud->AddComponent<Canvas>()->SetReferenceResolution({kWidth, kHeight});
    for (int i = 0; i < 10; ++i) {
        GameObject* row = GameObject::Create("Row", &hud->transform());
        auto* rect = row->AddComponent<RectTransform>();
        rect->SetAnchoredPosition({0, 200.0f - static_cast<float>(i) * 40.0f});
        rect->SetSizeDelta({250, 36});
        row->AddComponent<Image>()->SetColor({0, 0, 0, 0.3f});
        GameObject* text = GameObject::Create("Text", &row->transform());
        text->AddComponent<RectTransform>()->SetSizeDelta({250, 36});
        text->AddComponent<TextLabel>()->SetText("Score <color=#ffcc00>1,234</color> <sprite name=\"Coin\">");
    }

    Render();
    Keep("busy.png");
    EXPECT_LT(renderer_->drawCalls(), 200);
    EXPECT_LE(renderer_->drawCalls(), 20) << "equal meshes and shading share one draw";
    {
        // The driver compiles its shader variants over the first frames (LLVM allocates then).
        engine_->StepFrames(5, 1.0f / 60.0f);
        const AllocationCounter allocations;
        engine_->StepFrames(3, 1.0f / 60.0f);
        EXPECT_EQ(allocations.Count(), 0u) << "a steady frame allocates nothing";
    }

    // The phone's size; glFinish waits for the (software) GPU so the time is the whole frame.
    GlesFramebuffer phone(540, 960);
    ASSERT_TRUE(phone.valid());
    renderer_->SetTarget(&phone);
    ui_->SetScreenSize({540, 960});
    engine_->Step(1.0f / 60.0f);
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    constexpr int kFrames = 20;
    for (int i = 0; i < kFrames; ++i) {
        engine_->Step(1.0f / 60.0f);
        glFinish();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("draw_calls", renderer_->drawCalls());
    RecordProperty("frame_ms_540x960", static_cast<int>(ms / kFrames));
    std::printf("busy scene: %d draw calls, %.1f ms a frame at 540x960\n", renderer_->drawCalls(), ms / kFrames);
    renderer_->SetTarget(target_.get());
}

TEST_F(GlesRendererTest, FogAndTheWorldBendChangeWhatTheBoxLooksLike) {
    AddCamera();
    AddMesh(PrimitiveType::Box, {0, 0.5f, 0}, {0.9f, 0.1f, 0.1f, 1}).material().SetShader("Unlit");
    Fog({0, 1, 0, 1}, 0, 1);
    Render();
    const Rgba fogged = At(kWidth / 2, kHeight / 2);
    EXPECT_LT(fogged.r, 10);
    EXPECT_GT(fogged.g, 245);

    RenderSettings::SetFog(false);
    Shader::SetGlobalVector("_QOffset", {400, 0, 0, 0});
    Render();
    // Bent far to the side, the box leaves the middle of the view to the sky.
    EXPECT_TRUE(IsSky(At(kWidth / 2, kHeight / 2)));
}

// The sky has its own program: a gradient from the fog colour low down to its colour overhead,
// left where it is by the world bend, and behind every solid piece.
TEST_F(GlesRendererTest, TheSkyRunsFromTheFogColourUpToItsOwnAndStaysBehindAndUnbent) {
    const Camera& camera = AddCamera();
    MeshRenderer& sky = AddMesh(PrimitiveType::Sphere, camera.transform().position(), {0, 0, 1, 1});
    sky.material().SetShader("Sky");
    sky.transform().SetLocalScale({400, 400, 400});
    AddMesh(PrimitiveType::Box, {0, 0.5f, 0}, {0.9f, 0.9f, 0.9f, 1}).material().SetShader("Unlit");
    Fog({1, 0, 0, 1}, 500, 600);
    Render();
    Keep("sky.png");
    const Rgba box = At(kWidth / 2, kHeight / 2);
    const Rgba low = At(8, kHeight - 8);
    const Rgba high = At(8, 8);
    EXPECT_GT(box.g, 200) << "the sky is drawn over the box";
    EXPECT_GT(low.r, 200);
    EXPECT_LT(low.b, 40) << "low down the sky is the fog colour";
    EXPECT_GT(high.b, low.b + 20) << "higher up it turns to its own colour";

    Shader::SetGlobalVector("_QOffset", {400, 400, 0, 0});
    Render();
    const Rgba bentHigh = At(8, 8);
    EXPECT_NEAR(bentHigh.r, high.r, 2);
    EXPECT_NEAR(bentHigh.b, high.b, 2) << "the sky is bent with the ground";
}

// The game's sky is centred ahead of the camera: what is see-through beyond that centre, seen
// against the sky alone, must not be painted over by it.
TEST_F(GlesRendererTest, SeeThroughPiecesFartherThanTheSkysCentreStayInFrontOfIt) {
    const Camera& camera = AddCamera();
    MeshRenderer& sky = AddMesh(PrimitiveType::Sphere, camera.transform().position() + Vector3(0, 0, 20), {0, 0, 1, 1});
    sky.material().SetShader("Sky");
    sky.transform().SetLocalScale({400, 400, 400});
    Fog({0, 0, 0, 1}, 500, 600);
    Render();
    const Rgba bare = At(kWidth / 2, kHeight / 2);
    // On the view's middle ray, 40 ahead: below the horizon, with nothing but the sky behind it.
    MeshRenderer& glass = AddMesh(PrimitiveType::Box, {0, -12.4f, 30.9f}, {1, 0, 0, 0.5f});
    glass.material().SetShader("Unlit");
    glass.transform().SetLocalScale({4, 4, 4});
    Render();
    const Rgba seen = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(seen.r, bare.r + 80) << "the sky was drawn over the see-through box";
}

// Pieces the camera cannot show cost no draw; one the world bend brings into view is drawn.
TEST_F(GlesRendererTest, OnlyWhatTheCameraCanShowIsDrawn) {
    AddCamera();
    AddLight();
    AddMesh(PrimitiveType::Box, {0, 0.5f, 0}, {0.9f, 0.1f, 0.1f, 1});
    AddMesh(PrimitiveType::Sphere, {0, 3, -12}, Color::White());      // behind the camera
    AddMesh(PrimitiveType::Capsule, {0, 0, 1500}, Color::White());    // beyond its far plane
    AddMesh(PrimitiveType::Cylinder, {-60, 0.5f, 30}, Color::White()); // far off to the left
    Render();
    EXPECT_EQ(renderer_->drawCalls(), 1);

    // About 34 ahead of the camera and 60 to the left: an offset of 513 brings it back to the middle.
    Shader::SetGlobalVector("_QOffset", {513, 0, 0, 0});
    Render();
    EXPECT_EQ(renderer_->drawCalls(), 2);
}

// A round piece a few pixels across goes out in the coarse form, a batch of its own; one seen
// big keeps the full form, and a mesh made in code is never swapped.
TEST_F(GlesRendererTest, RoundPiecesSeenSmallAreDrawnCoarse) {
    AddCamera();
    AddLight();
    AddMesh(PrimitiveType::Sphere, {0, 0.5f, 0}, Color::White());
    AddMesh(PrimitiveType::Sphere, {1, 0.5f, 1}, Color::White());
    Render();
    EXPECT_EQ(renderer_->drawCalls(), 1);
    MeshRenderer& far = AddMesh(PrimitiveType::Sphere, {0, 0.5f, 120}, Color::White());
    Render();
    EXPECT_EQ(renderer_->drawCalls(), 2);
    AddMesh(PrimitiveType::Sphere, {2, 0.5f, 120}, Color::White())
        .SetMesh(std::make_shared<const Mesh>(Mesh::Generate(PrimitiveType::Sphere)));
    Render();
    EXPECT_EQ(renderer_->drawCalls(), 3) << "its own mesh is drawn as it is, not with the coarse ones";
    far.transform().SetPosition({0, 0.5f, 2});
    Render();
    EXPECT_EQ(renderer_->drawCalls(), 2) << "brought near, the sphere is full again";
}

// Small boxes far off go out together in one call, placed and lit as each would be on its own: the
// same box as a mesh made in code (drawn as an instance, without the box edge's shade, hence the
// darker colour) looks the same.
TEST_F(GlesRendererTest, SmallFarBoxesGoOutInOneCallAndLookAsTheyWouldAlone) {
    AddCamera();
    AddLight();
    const Quaternion turn = glm::angleAxis(0.5f, glm::normalize(Vector3(0.3f, 1, 0)));
    const BoxPair pair = DrawBesideTheBoxMadeInCode({1.5f, 0.8f, 40}, turn, Vector3(1));
    EXPECT_EQ(pair.draws, 1);
    EXPECT_GT(pair.seen, 20) << "the far box is seen";
    EXPECT_EQ(pair.apart, 0) << "channels that differ from the box drawn alone";

    AddMesh(PrimitiveType::Box, {1.5f, 0.8f, 40}, Color::White());
    for (int i = 0; i < 40; ++i)
        AddMesh(PrimitiveType::Box, {static_cast<float>(i % 8 - 4) * 3.0f, 0.5f, 40.0f + static_cast<float>(i / 8) * 6.0f},
                Color::White());
    AddMesh(PrimitiveType::Box, {0, 0.5f, -30}, Color::White());  // behind the camera
    Render();
    EXPECT_EQ(renderer_->drawCalls(), 1) << "forty more small boxes, no more calls";
    AddMesh(PrimitiveType::Box, {0, 0.5f, 0}, Color::White());
    Render();
    EXPECT_EQ(renderer_->drawCalls(), 2) << "a box seen big is an instance of its own batch";
}

// The batch leaves out the faces turned from the camera; under the world bend, which turns far
// faces, every face the camera sees is still there: each box looks as it does drawn alone.
TEST_F(GlesRendererTest, SmallFarBoxesKeepEveryFaceTheCameraSeesUnderTheBend) {
    AddCamera();
    AddLight();
    struct Case {
        Vector3 at;
        float bend;
    };
    // Aside and far ahead, where the bend moves a box further aside than it stands and so shows
    // the side turned from the road; one low, seen from above.
    const Case cases[] = {{{6, 1, 100}, 0}, {{6, 1, 100}, 12}, {{-6, 1, 100}, 12}, {{6, 1, 100}, -12}, {{0, 0.2f, 50}, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "box at x " << c.at.x << " bend " << c.bend);
        Shader::SetGlobalVector("_QOffset", {c.bend, 0, 0, 0});
        const BoxPair pair = DrawBesideTheBoxMadeInCode(c.at, Quaternion(1, 0, 0, 0), Vector3(2.5f));
        EXPECT_EQ(pair.draws, 1) << "batched";
        EXPECT_GT(pair.seen, 10) << "the box is seen";
        EXPECT_EQ(pair.apart, 0) << "channels that differ from the box drawn alone";
    }
}

// The unit box's soft edge shade is baked into its colour whether it is batched (above) or an
// instance of its own: seen big it looks as the same box made in code in the shaded colour.
TEST_F(GlesRendererTest, AUnitBoxSeenBigHasTheBoxShadeAsInTheBatch) {
    AddCamera();
    AddLight();
    const Quaternion turn = glm::angleAxis(0.5f, glm::normalize(Vector3(0.3f, 1, 0)));
    const BoxPair pair = DrawBesideTheBoxMadeInCode({0, 0.8f, 1}, turn, Vector3(1));
    EXPECT_GT(pair.seen, 2000) << "the box is seen big";
    EXPECT_EQ(pair.apart, 0) << "channels that differ from the code-made box in the shaded colour";
}

// The ground goes after what stands on it (its hidden pixels are then not shaded): a thin mark
// lying on it still shows, and so do the small far boxes of the batch standing on it.
TEST_F(GlesRendererTest, MarksAndSmallBoxesOnTheGroundShowThoughTheGroundIsDrawnLast) {
    AddCamera();
    AddLight();
    MeshRenderer& ground = AddMesh(PrimitiveType::Plane, {0, 0, 30}, {0.3f, 0.3f, 0.3f, 1});
    ground.transform().SetLocalScale({2, 1, 8});
    Render();
    const std::vector<std::uint8_t> bare = pixels_;
    const Rgba road = At(kWidth / 2, kHeight / 2);
    // As thin as the lane dashes, in the middle of the view.
    AddMesh(PrimitiveType::Box, {0, 0.005f, 1.2f}, Color::White()).transform().SetLocalScale({0.3f, 0.01f, 0.6f});
    AddMesh(PrimitiveType::Box, {1.5f, 0.5f, 40}, {0.9f, 0.1f, 0.1f, 1});
    Render();
    const Rgba mark = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(mark.r, road.r + 60) << "the mark lies over the ground";
    int apart = 0;
    for (std::size_t i = 0; i < pixels_.size(); i += 4) apart += pixels_[i] > bare[i] + 60 && pixels_[i + 1] < bare[i + 1] ? 1 : 0;
    EXPECT_GT(apart, 10) << "red pixels of the far box over the ground";
}

// Live particles are drawn where they are; a disabled system's are not.
TEST_F(GlesRendererTest, ParticlesOfEnabledSystemsAreDrawn) {
    AddCamera();
    RegisterParticleTypes();
    engine_->AddSystem<ParticleManager>(SystemOrder::Particles);
    GameObject* go = GameObject::Create("Sparks");
    go->transform().SetPosition({0, 0.5f, 0});
    auto* sparks = go->AddComponent<ParticleSystem>();
    sparks->startSpeed = ParticleRange{0.0f};
    sparks->startSize = ParticleRange{1.5f};
    sparks->startColor = {1, 1, 0, 1};
    sparks->rateOverTime = 0.0f;
    sparks->Emit(5);
    Render();
    EXPECT_FALSE(IsSky(At(kWidth / 2, kHeight / 2)));
    sparks->SetEnabled(false);
    Render();
    EXPECT_TRUE(IsSky(At(kWidth / 2, kHeight / 2)));
}

TEST_F(GlesRendererTest, PointLightsLightOnlyTheLayersInTheirMask) {
    AddCamera();
    RenderSettings::SetAmbientLight(Color::Black());
    MeshRenderer& box = AddMesh(PrimitiveType::Box, {0, 0.5f, 0}, Color::White());
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform().SetPosition({0, 1.0f, -2.0f});
    auto* light = lamp->AddComponent<Light>();
    light->SetType(LightType::Point);
    light->SetColor({1, 0, 0, 1});
    light->SetIntensity(2.0f);
    light->SetRange(10.0f);
    struct Case {
        int layer;
        bool lit;
    };
    for (const Case c : {Case{0, true}, Case{7, false}}) {
        box.gameObject().SetLayer(c.layer);
        light->SetCullingMask(1u << 0);
        Render();
        const Rgba p = At(kWidth / 2, kHeight / 2);
        EXPECT_EQ(p.r > 100, c.lit) << "layer " << c.layer << " red " << p.r;
        EXPECT_LT(p.g, 10) << "a red light and no ambient light leave no green";
    }
}

TEST_F(GlesRendererTest, TheLampsNearestTheCameraLightTheSceneWhenThereAreMoreThanTheShaderTakes) {
    AddCamera();
    RenderSettings::SetAmbientLight(Color::Black());
    AddMesh(PrimitiveType::Box, {0, 0.5f, 0}, Color::White());
    auto addLamp = [](const Vector3& at, const Color& color) {
        GameObject* lamp = GameObject::Create("Lamp");
        lamp->transform().SetPosition(at);
        auto* light = lamp->AddComponent<Light>();
        light->SetType(LightType::Point);
        light->SetColor(color);
        light->SetIntensity(2.0f);
        light->SetRange(10.0f);
    };
    // A dozen green lamps far down the track come first in the list; the red one by the box last.
    for (int i = 0; i < 12; ++i) addLamp({0, 1.0f, 60.0f + 10.0f * static_cast<float>(i)}, {0, 1, 0, 1});
    addLamp({0, 1.0f, -2.0f}, {1, 0, 0, 1});
    Render();
    EXPECT_GT(At(kWidth / 2, kHeight / 2).r, 100) << "the near lamp was left out for lamps too far to matter";
}

// A lamp is left out of a piece only when its range cannot reach any of it: a long stretch of
// ground, or a long slab turned along the track, is lit where it passes the lamp, though its
// middle is far beyond the lamp's range.
TEST_F(GlesRendererTest, ALampLightsTheNearPartOfALongPieceWhoseMiddleIsOutOfItsRange) {
    struct Case {
        const char* name;
        PrimitiveType type;
        Vector3 at;
        Vector3 scale;
        float turn;  // about the vertical
    };
    const Case cases[] = {
        {"plane", PrimitiveType::Plane, {0, 0, 100}, {1, 1, 20}, 0.0f},               // z from 0 to 200
        {"turned slab", PrimitiveType::Box, {0, -0.1f, 100}, {200, 0.2f, 10}, kPi / 2},  // its length along z
    };
    AddCamera();
    RenderSettings::SetAmbientLight(Color::Black());
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform().SetPosition({0, 1.0f, 1.2f});
    auto* light = lamp->AddComponent<Light>();
    light->SetType(LightType::Point);
    light->SetColor({1, 0, 0, 1});
    light->SetIntensity(2.0f);
    light->SetRange(2.5f);
    for (const Case& c : cases) {
        MeshRenderer& ground = AddMesh(c.type, c.at, Color::White());
        ground.transform().SetLocalScale(c.scale);
        ground.transform().SetRotation(glm::angleAxis(c.turn, Vector3(0, 1, 0)));
        Render();
        const Rgba p = At(kWidth / 2, kHeight / 2);
        EXPECT_GT(p.r, 60) << c.name << ": the ground under the lamp was not lit";
        EXPECT_LT(p.g, 10) << c.name;
        Object::DestroyImmediate(&ground.gameObject());
    }
}

TEST_F(GlesRendererTest, FadedOutMaterialsAndHiddenLayersAreNotDrawn) {
    Camera& camera = AddCamera();
    MeshRenderer& faded = AddMesh(PrimitiveType::Box, {0, 0.5f, 0}, {0.9f, 0.1f, 0.1f, 1});
    faded.SetFloat("_Fade", 0.0f);
    Render();
    EXPECT_TRUE(IsSky(At(kWidth / 2, kHeight / 2)));
    EXPECT_EQ(renderer_->drawCalls(), 0);

    faded.SetFloat("_Fade", 1.0f);
    faded.gameObject().SetLayer(5);
    camera.SetCullingMask(~(1u << 5));
    Render();
    EXPECT_TRUE(IsSky(At(kWidth / 2, kHeight / 2)));
}

TEST_F(GlesRendererTest, ShadowsDarkenTheGroundUnderThem) {
    const Rgba bare = GroundInView();
    AddShadow({0, 0, 1.2f}, 2.0f, 0.8f);
    Render();
    const Rgba shaded = At(kWidth / 2, kHeight / 2);
    EXPECT_LT(shaded.r, bare.r - 100);
}

TEST_F(GlesRendererTest, AGroundedShadowLiesOnTheGroundUnderWhatFliesAndAnOvalFollowsItsHeading) {
    const Rgba bare = GroundInView();
    // Above the spot the middle of the view sees.
    BlobShadow* shadow = &AddShadow({0, 5.0f, 1.2f}, 0.6f, 0.9f);
    GameObject* go = &shadow->gameObject();
    shadow->SetLength(3.0f);
    Render();
    EXPECT_EQ(At(kWidth / 2, kHeight / 2).r, bare.r) << "without onGround the disc stays up with its object";
    shadow->SetOnGround(true);
    Render();
    EXPECT_LT(At(kWidth / 2, kHeight / 2).r, bare.r - 40) << "on the ground under the object";
    // The oval is long along the object's forward axis: turned across the view, it reaches aside.
    const int aside = kWidth / 2 + kWidth / 10;
    EXPECT_EQ(At(aside, kHeight / 2).r, bare.r);
    go->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0)));
    Render();
    EXPECT_LT(At(aside, kHeight / 2).r, bare.r - 20);
}

TEST_F(GlesRendererTest, OverlayLabelsDrawAtTheTopLeft) {
    AddCamera();
    if (!renderer_->hasFont()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
    GUI::Label(Rect(4, 4, 200, 30), "FPS 60", GUIStyle{24.0f, Color::White(), TextAlignment::UpperLeft});
    engine_->Step(1.0f / 60.0f);  // the UI service forgets labels as the frame begins
    GUI::Label(Rect(4, 4, 200, 30), "FPS 60", GUIStyle{24.0f, Color::White(), TextAlignment::UpperLeft});
    renderer_->OnRender();
    renderer_->ReadPixels(pixels_);
    EXPECT_GT(CountNotSky(0, 0, 120, 34), 50);
    EXPECT_EQ(CountNotSky(0, 60, kWidth, 100), 0);
}

TEST_F(GlesRendererTest, WorldLabelsStandWhereTheirObjectIsSeen) {
    Camera& camera = AddCamera();
    camera.gameObject().SetTag("MainCamera");
    if (!renderer_->hasFont()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
    GameObject* go = GameObject::Create("Score");
    go->transform().SetPosition({1.0f, 2.5f, 0});
    auto* label = go->AddComponent<TextLabel>();
    label->SetText("+10");
    label->SetAlignment(TextAlignment::MiddleCenter);
    label->SetWorldUnitsPerPoint(0.02f);
    Render();
    const Vector3 at = camera.WorldToViewportPoint({1.0f, 2.5f, 0}, static_cast<float>(kWidth) / kHeight);
    const int x = static_cast<int>(at.x * kWidth);
    const int y = kHeight - static_cast<int>(at.y * kHeight);
    EXPECT_GT(CountNotSky(x - 30, y - 15, x + 30, y + 15), 40);
    EXPECT_EQ(CountNotSky(0, 0, kWidth, y - 40), 0) << "nothing but the label up there";
}

TEST_F(GlesRendererTest, OutlinedAndShadowedTextDrawsItsRimAndShadowRoundTheGlyphs) {
    AddCamera();
    if (!renderer_->hasFont()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
    TextLabel* label = AddCanvasLabel({240, 100});
    label->SetText("HI 88");
    label->SetFontSize(60);
    label->SetAlignment(TextAlignment::MiddleCenter);
    const auto count = [&](auto&& test) {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) n += test(At(x, y)) ? 1 : 0;
        return n;
    };
    const auto red = [](const Rgba& p) { return p.r > 200 && p.g < 60 && p.b < 60; };
    const auto green = [](const Rgba& p) { return p.g > 200 && p.r < 60 && p.b < 60; };
    const auto white = [](const Rgba& p) { return p.r > 230 && p.g > 230 && p.b > 230; };
    Render();
    const int plainWhite = count(white);
    EXPECT_EQ(count(red), 0);
    label->SetOutline(Color(1, 0, 0, 1), 3.0f);
    label->SetShadow(Color(0, 1, 0, 1), {0, -8});
    Render();
    EXPECT_GT(count(red), 200) << "a rim round the letters";
    EXPECT_GT(count(green), 50) << "a shadow below them";
    EXPECT_GT(count(white), plainWhite * 7 / 10) << "the rim and the shadow lie under the letters, not over them";
    label->SetColor(Color(1, 1, 1, 0.5f));
    Render();
    EXPECT_EQ(count(red) + count(green), 0) << "the rim and the shadow fade with the text";
}

TEST_F(GlesRendererTest, AutoSizedLabelsShrinkIntoTheirRect) {
    AddCamera();
    if (!renderer_->hasFont()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
    TextLabel* label = AddCanvasLabel({120, 60});  // centred: x 75..195, y 210..270
    label->SetText("Collect forty coins in one run");
    label->SetFontSize(72);
    Render();
    const int inside = CountNotSky(75, 210, 195, 270);
    const int all = CountNotSky(0, 0, kWidth, kHeight);
    EXPECT_GT(all - inside, 100) << "at 72 points the text overflows its rect";

    label->SetAutoSize(true);
    label->SetFontSizeMin(8);
    label->SetFontSizeMax(72);
    Render();
    EXPECT_GT(CountNotSky(75, 210, 195, 270), 100);
    EXPECT_LE(CountNotSky(0, 0, kWidth, kHeight) - CountNotSky(73, 208, 197, 272), 0);
}

TEST(GlesRendererFont, MissingFontIsAClearErrorAndNoText) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto window = SdlWindow::Open({"test", 64, 64, false, false, true});
    if (!window) GTEST_SKIP() << "no GL ES 3 context can be made here";
    LogCapture log;
    Engine engine;
    auto& renderer = engine.AddSystem<GlesRenderer>(SystemOrder::Render, "/no/such/font.ttf");
    EXPECT_TRUE(renderer.ready());
    EXPECT_FALSE(renderer.hasFont());
    EXPECT_TRUE(log.Contains("/no/such/font.ttf"));
    EXPECT_TRUE(log.Contains("fonts-dejavu-core"));
}

}  // namespace
}  // namespace engine
