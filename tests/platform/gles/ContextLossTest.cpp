/*
 * Draws a small scene, swaps the window's GL context for a new one under the renderer, and checks
 * that the picture comes back as it was. The fixture's SetUp opens the window, writes throw-away
 * assets and builds the scene; Render steps one frame and returns its pixels, which ExpectTheScene
 * samples at known places. Order matters in the main test: the window's signal fires inside
 * ReplaceContext, the sentinels are made there, and only then does the renderer hear of the loss
 * and, later, of the restore. A second test restores without a loss and expects nothing to change.
 */
#include "GlesTestRig.h"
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

#include <GLES3/gl3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace engine {
namespace {

constexpr int kSize = 200;

struct Rgb {
    int r, g, b;
};

// GL objects of every kind the renderer makes, created by the test in the new context before
// the renderer hears of the loss. The new context hands out names from 1 again, so these take
// the very names the renderer held in the old one: a glDelete* on a dead name would hit them.
class Sentinels {
public:
    static constexpr int kEach = 48;

    // Each generated name is bound once because glGen* only reserves it: the object exists, and
    // glIs* answers true, from the first bind on. Without the binds Alive would count zero from
    // the start. The targets are unbound again so that none of the test's objects stays bound when
    // the renderer goes on.
    void Make() {
        Gen(textures_, glGenTextures);
        for (const GLuint t : textures_) glBindTexture(GL_TEXTURE_2D, t);
        glBindTexture(GL_TEXTURE_2D, 0);
        Gen(buffers_, glGenBuffers);
        for (const GLuint b : buffers_) glBindBuffer(GL_ARRAY_BUFFER, b);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        Gen(arrays_, glGenVertexArrays);
        for (const GLuint a : arrays_) glBindVertexArray(a);
        glBindVertexArray(0);
        Gen(framebuffers_, glGenFramebuffers);
        for (const GLuint f : framebuffers_) glBindFramebuffer(GL_FRAMEBUFFER, f);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Gen(renderbuffers_, glGenRenderbuffers);
        for (const GLuint r : renderbuffers_) glBindRenderbuffer(GL_RENDERBUFFER, r);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        // Programs and shaders share one name space.
        programs_.resize(kEach);
        // glCreateProgram makes the object at once, so programs need no bind to count as alive.
        for (GLuint& p : programs_) p = glCreateProgram();
    }
    // How many of each kind still exist; kEach each while nobody deleted them.
    std::vector<int> Alive() const {
        return {Count(textures_, glIsTexture),          Count(buffers_, glIsBuffer),
                Count(arrays_, glIsVertexArray),        Count(framebuffers_, glIsFramebuffer),
                Count(renderbuffers_, glIsRenderbuffer), Count(programs_, glIsProgram)};
    }
    void Delete() {
        glDeleteTextures(kEach, textures_.data());
        glDeleteBuffers(kEach, buffers_.data());
        glDeleteVertexArrays(kEach, arrays_.data());
        glDeleteFramebuffers(kEach, framebuffers_.data());
        glDeleteRenderbuffers(kEach, renderbuffers_.data());
        for (const GLuint p : programs_) glDeleteProgram(p);
    }
    // The smallest name handed out: 1 when the context is really new.
    GLuint lowestTexture() const { return textures_.empty() ? 0 : textures_.front(); }

private:
    template <class GenFn>
    static void Gen(std::vector<GLuint>& names, GenFn gen) {
        // Sized before the call, since the generator writes kEach names straight into the vector's
        // storage.
        names.resize(kEach);
        gen(kEach, names.data());
    }
    template <class IsFn>
    static int Count(const std::vector<GLuint>& names, IsFn is) {
        int n = 0;
        for (const GLuint name : names) n += is(name) == GL_TRUE ? 1 : 0;
        return n;
    }

    std::vector<GLuint> textures_, buffers_, arrays_, framebuffers_, renderbuffers_, programs_;
};

// A scene with a mesh, a UI picture and a text label, drawn into an offscreen target from a
// throw-away asset folder, on a window whose context the test replaces.
class ContextLossTest : public ::testing::Test {
protected:
    // NOTE: one folder per process: the test runner runs tests side by side in separate processes.
    static std::filesystem::path Root() {
        return std::filesystem::temp_directory_path() / ("lanes_context_loss_" + std::to_string(::getpid()));
    }

    void SetUp() override {
        window_ = testing::OpenTestWindow(64, 64);
        if (!window_) GTEST_SKIP() << testing::kNoGlContext;
        MakeAssets();
        // Saved before the override so that TearDown can put it back. It stays empty when SetUp
        // skips for want of a context; gtest still runs TearDown then, which leaves the root
        // alone.
        oldRoot_ = Resources::Root();
        Resources::SetRoot(Root());
        testing::RenderRig rig;
        ASSERT_TRUE(rig.Build(kSize, kSize));
        engine_ = std::move(rig.engine);
        renderer_ = rig.renderer;
        target_ = std::move(rig.target);
        BuildScene();
    }
    void TearDown() override {
        // The engine goes first and the window last: GL objects can only be released while the
        // window's context is still there.
        engine_.reset();
        target_.reset();
        window_.reset();
        if (!oldRoot_.empty()) Resources::SetRoot(oldRoot_);
        std::filesystem::remove_all(Root());
    }

    static void MakeAssets() {
        const auto dir = Root() / "sprites";
        std::filesystem::create_directories(dir);
        // Left half green, right half blue.
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) rgba.insert(rgba.end(), {0, static_cast<std::uint8_t>(x < 4 ? 255 : 0),
                                                                 static_cast<std::uint8_t>(x < 4 ? 0 : 255), 255});
        ASSERT_TRUE(PngWriter::Write(dir / "Halves.png", 8, 8, rgba));
        // The unnamed stream closes at the end of the statement, so the file is complete on disk
        // before the scene asks for the sprite.
        std::ofstream(dir / "Halves.json") << R"({"size": [8, 8]})";
    }

    void BuildScene() {
        GameObject* camera = GameObject::Create("Camera");
        camera->transform().SetPosition({0, 0, -5});
        camera->AddComponent<Camera>()->SetBackgroundColor(Color::Black());
        GameObject* box = GameObject::Create("Box");
        auto* mesh = box->AddComponent<MeshRenderer>();
        mesh->SetPrimitive(PrimitiveType::Box);
        mesh->SetColor({0.9f, 0.1f, 0.1f, 1});
        // Unlit keeps lighting out of the result, as the scene has no light. Red 0.9 is about 230
        // of 255, over the 200 that ExpectTheScene asks for; green and blue at 0.1 add up to about
        // 51, under its 80.
        mesh->material().SetShader("Unlit");

        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        // The reference resolution equals the target's size, so one canvas unit is one pixel. The
        // 60 by 40 picture then spans 30 to either side and 40 to 80 below the centre, and the
        // title's rect 50 to 90 above it. ExpectTheScene and TitleInk have these places written
        // in, so they must change together with the layout.
        canvas->AddComponent<Canvas>()->SetReferenceResolution({kSize, kSize});
        GameObject* picture = GameObject::Create("Picture", &canvas->transform());
        picture->AddComponent<RectTransform>()->SetSizeDelta({60, 40});
        picture->transform().SetLocalPosition({0, -60, 0});  // y grows upwards
        picture->AddComponent<Image>()->SetSprite("Halves");
        GameObject* title = GameObject::Create("Title", &canvas->transform());
        title->AddComponent<RectTransform>()->SetSizeDelta({190, 40});
        title->transform().SetLocalPosition({0, 70, 0});
        auto* label = title->AddComponent<TextLabel>();
        label->SetText("Lanes 42");
        label->SetFontSize(32);
        label->SetAlignment(TextAlignment::MiddleCenter);
    }

    std::vector<std::uint8_t> Render() {
        engine_->Step(1.0f / 60.0f);
        std::vector<std::uint8_t> pixels;
        renderer_->ReadPixels(pixels);
        return pixels;
    }
    // (x, y) from the screen's centre, y down.
    static Rgb At(const std::vector<std::uint8_t>& pixels, int dx, int dy) {
        // Four bytes a pixel, rows from the top: the centre (0, 0) is pixel 100 * 200 + 100 =
        // 20100, byte 80400. Both offsets must stay within -100 to 99, as nothing checks them
        // here.
        const auto i = (static_cast<std::size_t>(kSize / 2 + dy) * kSize + static_cast<std::size_t>(kSize / 2 + dx)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // Lit pixels in the rows of the title.
    static int TitleInk(const std::vector<std::uint8_t>& pixels) {
        int n = 0;
        for (int dy = -90; dy < -50; ++dy)
            for (int dx = -95; dx < 95; ++dx) {
                const Rgb p = At(pixels, dx, dy);
                // A white pixel sums to 765 and the black background to 0, so 300 also takes in
                // the brighter part of the letters' soft edges.
                n += p.r + p.g + p.b > 300 ? 1 : 0;
            }
        return n;
    }
    static void ExpectTheScene(const std::vector<std::uint8_t>& pixels, const char* when) {
        const Rgb box = At(pixels, 0, 0);
        EXPECT_GT(box.r, 200) << when;
        EXPECT_LT(box.g + box.b, 80) << when;
        // The samples at 15 to either side are the middles of the two 30 pixel halves, well away
        // from the seam, where filtering could mix green and blue.
        const Rgb left = At(pixels, -15, 60);
        const Rgb right = At(pixels, 15, 60);
        EXPECT_TRUE(left.g > 240 && left.r < 10 && left.b < 10) << when << ": the picture's green half";
        EXPECT_TRUE(right.b > 240 && right.r < 10 && right.g < 10) << when << ": the picture's blue half";
        EXPECT_GT(TitleInk(pixels), 100) << when << ": the title's letters";
    }
    static GLenum DrainGlErrors() {
        GLenum first = GL_NO_ERROR;
        // GL can hold several error flags at once, and each call clears one. Reading until none is
        // left keeps an old error from being blamed on a later check; the first one is what gets
        // reported.
        for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
            if (first == GL_NO_ERROR) first = e;
        return first;
    }

    std::unique_ptr<SdlWindow> window_;
    std::filesystem::path oldRoot_;
    std::unique_ptr<Engine> engine_;
    GlesRenderer* renderer_ = nullptr;
    std::unique_ptr<GlesFramebuffer> target_;
};

TEST_F(ContextLossTest, EverythingComesBackInTheNewContextUnderFreshNames) {
    if (!renderer_->hasFont()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
    const std::vector<std::uint8_t> before = Render();
    ExpectTheScene(before, "before the loss");
    EXPECT_EQ(DrainGlErrors(), static_cast<GLenum>(GL_NO_ERROR));
    const int uploads = renderer_->spriteTextureUploads();
    EXPECT_EQ(uploads, 1);

    // As on a phone: the window reports the new context, and the loss reaches the renderer.
    Sentinels sentinels;
    int reports = 0;
    // The handler captures the sentinels and the counter by reference, so both are declared before
    // the connection and outlive it.
    const Connection connection = window_->contextReplaced().Connect([&] {
        ++reports;
        sentinels.Make();
        renderer_->OnContextLost();
    });
    ASSERT_TRUE(window_->ReplaceContext());
    ASSERT_EQ(reports, 1);
    ASSERT_EQ(sentinels.lowestTexture(), 1u) << "the new context shares nothing with the old one";
    // One entry for each of the six kinds Alive counts: a single deleted buffer would show as 48,
    // 47, 48, 48, 48, 48.
    const std::vector<int> all(6, Sentinels::kEach);

    // Lost: a frame draws nothing and touches no dead name.
    EXPECT_TRUE(renderer_->contextLost());
    engine_->Step(1.0f / 60.0f);
    EXPECT_EQ(renderer_->drawCalls(), 0);
    EXPECT_EQ(sentinels.Alive(), all) << "forgetting the old names deletes none of them";

    renderer_->OnContextRestored();
    EXPECT_FALSE(renderer_->contextLost());
    ASSERT_TRUE(renderer_->ready());
    const std::vector<std::uint8_t> after = Render();
    ExpectTheScene(after, "after the restore");
    EXPECT_EQ(DrainGlErrors(), static_cast<GLenum>(GL_NO_ERROR)) << "a dead name used in the new context";
    EXPECT_EQ(sentinels.Alive(), all) << "restoring deletes no name of the new context";
    EXPECT_EQ(renderer_->spriteTextureUploads(), uploads + 1) << "the picture is read again from its PNG";
    int differing = 0;
    // The bytes are promoted to int before the subtraction, so a darker pixel gives a negative
    // number, not a wrapped one. A channel may be off by 2 to allow for rounding.
    for (std::size_t i = 0; i < before.size(); ++i) differing += std::abs(before[i] - after[i]) > 2 ? 1 : 0;
    EXPECT_EQ(differing, 0) << "the frame after the restore is the frame before the loss";

    // Warm-up frames: what is set up lazily after the restore may still allocate here, outside the
    // counted block.
    engine_->StepFrames(5, 1.0f / 60.0f);
    {
        const AllocationCounter allocations;
        engine_->StepFrames(3, 1.0f / 60.0f);
        EXPECT_EQ(allocations.Count(), 0u) << "a steady frame after the restore allocates nothing";
    }
    sentinels.Delete();
}

TEST_F(ContextLossTest, RestoringWithoutALossChangesNothing) {
    const std::vector<std::uint8_t> before = Render();
    const int uploads = renderer_->spriteTextureUploads();
    // The first Render has already uploaded the picture, so a restore that rebuilt regardless
    // would show up as a second upload.
    renderer_->OnContextRestored();
    EXPECT_EQ(renderer_->spriteTextureUploads(), uploads) << "nothing is made twice over live names";
    const std::vector<std::uint8_t> after = Render();
    // Exact equality, with no tolerance as after a real loss, because the context and its objects
    // are the same for both frames.
    EXPECT_EQ(after, before);
    EXPECT_EQ(DrainGlErrors(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace engine
