// lanes: the game binary. Opens the game (or runs it headless for tests and bots) with the flags
// that tools rely on; `lanes --help` lists them.

#include "challenges/ChallengeContentRules.h"
#include "challenges/ChallengeManager.h"
#include "game_flow/DefinitionContentRules.h"
#include "game_flow/GameFlow.h"
#include "game_flow/GameManager.h"
#include "game_flow/GameTypes.h"
#include "pickups/PickupContentRules.h"
#include "platform/app/CommandLine.h"
#include "platform/app/ContentCheck.h"
#include "platform/app/Platform.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/gles/GlesRenderer.h"
#include "platform/object/GameObject.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneManager.h"
#ifndef LANES_WEB
#include "platform/sqlite/SqliteStore.h"
#endif
#include "platform/store/Prefs.h"
#include "runner/Autopilot.h"
#include "runner/RunReporter.h"
#include "runner/ScriptedBoost.h"
#include "track/TrackContentRules.h"
#include "util/FPSDisplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace {

constexpr int kDefaultHeadlessFrames = 600;
// A run that lasts this long in game time is ended: the pilot has found a way to run for ever.
constexpr double kRunSafetyCapSeconds = 30.0 * 60.0;
// Between runs (a death, the transition, the next start) no more than this may pass.
constexpr double kBetweenRunsCapSeconds = 60.0;

// The build writes its manifest next to the binary's build tree; the game reads it as a text.
void LoadBuildManifest() {
#ifdef LANES_BUILD_MANIFEST
    if (auto text = engine::ReadTextFile(LANES_BUILD_MANIFEST)) engine::Resources::SetText("BuildManifest", *text);
#endif
}

// Where the save lives without --data-dir. The browser keeps its one save in its own storage; a
// headless bot there plays from a save in memory, leaving the player's alone (unless the page
// passes --data-dir).
std::optional<std::filesystem::path> DefaultSaveFolder(bool headless) {
#ifdef LANES_WEB
    if (headless) return std::nullopt;
    return std::filesystem::path("/save");
#else
    (void)headless;
    return engine::SqliteStore::DefaultFolder();
#endif
}

// False (said at once, naming the build settings) when there is no game scene to start.
bool LoadFirstScene() {
    const std::vector<std::string> scenes = engine::SceneManager::BuildScenes();
    if (scenes.empty()) {
        engine::Log::Error("scenes/BuildSettings.json in {} lists no scenes, so there is no game to start; list the "
                           "game scene first, as {{\"scenes\": [\"CycleTest\", \"Transition\"]}}",
                           engine::Resources::Root().string());
        return false;
    }
    if (!engine::Resources::Locate("scenes", scenes.front(), ".json")) {
        engine::Log::Error("scenes/BuildSettings.json names '{}' as the first scene, but there is no scenes/{}.json "
                           "in {}; add the scene or fix the name",
                           scenes.front(), scenes.front(), engine::Resources::Root().string());
        return false;
    }
    engine::SceneManager::LoadScene(0);
    return true;
}

// --world: once the game scene has started (its listeners are in place), turn to that world.
void ApplyStartWorld(const engine::LaunchOptions& options) {
    if (!options.world) return;
    ChallengeManager* challenges = ChallengeManager::Instance();
    if (challenges == nullptr) {
        engine::Log::Warning("--world {}: the game has no ChallengeManager, so the world stays as it is", *options.world);
        return;
    }
    challenges->SetWorld(*options.world == "BurrowbyPark" ? ChallengeWorld::BurrowbyPark : ChallengeWorld::Glimmerton);
}

using Clock = std::chrono::steady_clock;

constexpr bool IsBrowser() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

// A frame longer than this (a breakpoint, a dragged window) counts as this long.
constexpr float kMaxFrameDelta = 0.1f;

// A main loop, one frame per Step: the desktop calls it until it says stop; the browser calls it
// from its animation frames.
class FrameLoop {
public:
    virtual ~FrameLoop() = default;
    // False once the loop is over.
    virtual bool Step() = 0;
    // The exit code, once Step said stop.
    virtual int Finish() = 0;
    // Headless loops may run many frames in one animation frame of the browser.
    virtual bool drawsFrames() const = 0;
};

// The window loop: real frame times, or a fixed delta when capturing so that a screenshot is
// reproducible. Stops on quit, after --frames, or once the screenshot is written.
class WindowLoop final : public FrameLoop {
public:
    WindowLoop(engine::Platform& platform, const engine::LaunchOptions& options, Clock::time_point started)
        : platform_(platform), options_(options), started_(started), capture_(options.screenshot.has_value()),
          // A capture draws at least the one frame it writes.
          frames_(capture_ ? std::max(options.frames.value_or(1), 1) : options.frames.value_or(-1)) {}

    bool Step() override {
        if ((frames_ >= 0 && drawn_ >= frames_) || platform_.quitRequested()) return false;
        const Clock::time_point now = Clock::now();
        if (drawn_ == 0) last_ = loopStart_ = now;
        const float real = std::min(std::chrono::duration<float>(now - last_).count(), kMaxFrameDelta);
        last_ = now;
        platform_.StepWindow(capture_ ? platform_.config().frameDelta : real);
        if (drawn_ == 0) ApplyStartWorld(options_);
        if (capture_ && drawn_ == frames_ - 1) ok_ = platform_.SaveScreenshot(*options_.screenshot);
        platform_.Present();
        if (drawn_++ == 0) {
            engine::Log::Info("first frame shown {:.0f} ms after start",
                              std::chrono::duration<double, std::milli>(Clock::now() - started_).count());
#ifdef __EMSCRIPTEN__
            EM_ASM({ if (Module["lanesFirstFrame"]) Module["lanesFirstFrame"](); });
#endif
        }
        return true;
    }

    int Finish() override {
        if (drawn_ > 0) {
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - loopStart_).count();
            engine::Log::Info("{} frames, {:.2f} ms per frame", drawn_, ms / drawn_);
        }
        return ok_ ? 0 : 1;
    }
    bool drawsFrames() const override { return true; }

private:
    engine::Platform& platform_;
    const engine::LaunchOptions& options_;
    Clock::time_point started_;
    bool capture_ = false;
    int frames_ = -1;
    int drawn_ = 0;
    bool ok_ = true;
    Clock::time_point last_{};
    Clock::time_point loopStart_{};
};

// The pilot and the reporter live on one object that outlives every reload of the game scene.
RunReporter& AddRunTools(const engine::LaunchOptions& options, engine::Platform& platform) {
    engine::GameObject* tools = engine::GameObject::Create("RunTools");
    engine::GameObject::DontDestroyOnLoad(tools);
    if (options.autoplay) {
        auto* pilot = tools->AddComponent<Autopilot>();
        pilot->seed = platform.config().seed;
        pilot->ApplySkill(options.skill);  // the command line accepts only known names
        pilot->SetInput(platform.headlessInput());
    }
    if (options.boostAfter) tools->AddComponent<ScriptedBoost>()->afterSeconds = *options.boostAfter;
    return *tools->AddComponent<RunReporter>();
}

// Headless runs with the reporter (and the pilot with --autoplay): one report line per finished
// run; stops after --runs runs, or after --frames frames when given.
class HeadlessRunLoop final : public FrameLoop {
public:
    HeadlessRunLoop(engine::Platform& platform, const engine::LaunchOptions& options)
        : platform_(platform), options_(options), reporter_(AddRunTools(options, platform)),
          // Without a pilot nobody plays, so a run count alone would never be reached.
          runsDecide_(options.runs.has_value() && options.autoplay),
          frames_(options.frames.value_or(runsDecide_ ? -1 : kDefaultHeadlessFrames)), loopStart_(Clock::now()) {
        const bool json = options.reportJson;
        printed_ = reporter_.RunFinished.Connect([json](const RunReport& report) {
            if (json) {
                std::printf("%s\n", report.ToJson().c_str());
            } else {
                std::printf("run: score %d, distance %d, coins %d, %.1f s\n", report.score, report.distance,
                            report.coins, report.seconds);
            }
            std::fflush(stdout);
        });
    }

    bool Step() override {
        if ((frames_ >= 0 && stepped_ >= frames_) || platform_.quitRequested()) return false;
        if (runsDecide_ && reporter_.FinishedRuns() >= *options_.runs) return false;
        platform_.Step();
        if (stepped_++ == 0) ApplyStartWorld(options_);
        idleSeconds_ = reporter_.InRun() ? 0.0 : idleSeconds_ + platform_.config().frameDelta;
        if (idleSeconds_ > kBetweenRunsCapSeconds) {
            engine::Log::Error("no run started within {:.0f} s of game time after run {}; the game scene cannot "
                               "start a run (is the runner in CycleTest.json?)",
                               kBetweenRunsCapSeconds, reporter_.FinishedRuns());
            failed_ = true;
            return false;
        }
        if (reporter_.RunSeconds() > kRunSafetyCapSeconds) {
            engine::Log::Warning("run {} reached the safety cap of {:.0f} minutes of game time; ending it",
                                 reporter_.FinishedRuns() + 1, kRunSafetyCapSeconds / 60.0);
            if (GameManager* game = GameManager::Instance()) game->EndGame();
        }
        return true;
    }

    int Finish() override {
        if (failed_) return 1;
        // A run that ended in the last frames is reported even though its end screen is still up.
        reporter_.Flush();
        const double wall = std::chrono::duration<double>(Clock::now() - loopStart_).count();
        engine::Log::Info("{} runs finished in {:.2f} s of wall time", reporter_.FinishedRuns(), wall);
        return 0;
    }
    bool drawsFrames() const override { return false; }

private:
    engine::Platform& platform_;
    const engine::LaunchOptions& options_;
    RunReporter& reporter_;
    engine::Connection printed_;
    bool runsDecide_ = false;
    int frames_ = -1;
    int stepped_ = 0;
    double idleSeconds_ = 0.0;
    bool failed_ = false;
    Clock::time_point loopStart_;
};

// Headless frames and nothing else (--headless without runs or a report).
class HeadlessFramesLoop final : public FrameLoop {
public:
    HeadlessFramesLoop(engine::Platform& platform, int frames) : platform_(platform), frames_(frames) {}
    bool Step() override {
        if (stepped_ >= frames_ || platform_.quitRequested()) return false;
        platform_.Step();
        ++stepped_;
        return true;
    }
    int Finish() override { return 0; }
    bool drawsFrames() const override { return false; }

private:
    engine::Platform& platform_;
    int frames_ = 0;
    int stepped_ = 0;
};

// What a main loop needs alive for as long as it runs.
struct Session {
    engine::LaunchOptions options;
    std::unique_ptr<engine::Platform> platform;
    std::unique_ptr<FrameLoop> loop;
};

// A session whose progress could not be saved says so on standard error at exit, however it
// ended; a headless one (bots, CI) then fails, since its reports describe progress that is gone.
int WithSaveVerdict(int status, bool headless) {
    const std::string unsaved = engine::Prefs::Store().UnsavedChanges();
    if (unsaved.empty()) return status;
    std::fprintf(stderr, "lanes: progress since the last good save was NOT saved: %s\n", unsaved.c_str());
    return headless && status == 0 ? 1 : status;
}

#ifdef __EMSCRIPTEN__
// Headless frames run in slices of this much wall time per animation frame, so the page stays live.
constexpr double kHeadlessSliceMs = 12.0;

void BrowserFrame(void* data) {
    auto* session = static_cast<Session*>(data);
    const double sliceEnd = emscripten_get_now() + kHeadlessSliceMs;
    bool more = session->loop->Step();
    while (more && !session->loop->drawsFrames() && emscripten_get_now() < sliceEnd) more = session->loop->Step();
    if (more) return;
    const int code = WithSaveVerdict(session->loop->Finish(), !session->loop->drawsFrames());
    emscripten_cancel_main_loop();
    EM_ASM({ if (Module["lanesFinished"]) Module["lanesFinished"]($0); }, code);
}

// The browser owns the loop: the session lives on after main returns.
int Drive(std::unique_ptr<Session> session) {
    emscripten_set_main_loop_arg(&BrowserFrame, session.release(), 0, false);
    return 0;
}
#else
int Drive(std::unique_ptr<Session> session) {
    while (session->loop->Step()) {
    }
    return WithSaveVerdict(session->loop->Finish(), !session->loop->drawsFrames());
}
#endif

int Run(std::unique_ptr<Session> session) {
    const Clock::time_point started = Clock::now();
    const engine::LaunchOptions& options = session->options;
    if (options.screenshot && options.headless) {
        std::fprintf(stderr, "lanes: --screenshot draws a frame and needs a window; drop --headless "
                             "(without a display, set SDL_VIDEODRIVER=offscreen)\n");
        return 2;
    }
    if (options.assetDir && !std::filesystem::is_directory(*options.assetDir)) {
        std::fprintf(stderr, "lanes: --assets %s: no such folder; name the folder that holds ProjectSettings.json\n%s",
                     options.assetDir->c_str(), engine::Usage().c_str());
        return 2;
    }
    engine::PlatformConfig config;
    config.headless = options.headless || options.validateContent;
    // Captures run as fast as they can.
    config.vsync = !options.screenshot;
    config.injectableInput = options.autoplay;  // attract mode: the pilot swipes in the window
    config.width = options.width;
    config.height = options.height;
    config.seed = engine::SessionSeed(options, engine::Random::EntropySeed());
    if (!options.seed && config.seed != 0) engine::Log::Info("random seed {} (pass --seed {} to replay)", config.seed, config.seed);
    if (options.assetDir) config.assetDir = *options.assetDir;
    config.dataDir = options.dataDir ? std::filesystem::path(*options.dataDir) : DefaultSaveFolder(config.headless);

    session->platform = std::make_unique<engine::Platform>(config);
    engine::Platform& platform = *session->platform;
    if (const engine::GlesRenderer* renderer = platform.renderer();
        renderer && renderer->maxSurfaceSide() > 0 &&
        std::max(options.width, options.height) > renderer->maxSurfaceSide()) {
        std::fprintf(stderr, "lanes: --size %dx%d is larger than this GL implementation draws (%d pixels a side)\n%s",
                     options.width, options.height, renderer->maxSurfaceSide(), engine::Usage().c_str());
        return 2;
    }
    LoadBuildManifest();
    RegisterGameTypes();
    RegisterTrackContentRules();
    RegisterChallengeContentRules();
    RegisterPickupContentRules();
    RegisterDefinitionContentRules();
    if (options.validateContent) return engine::CheckContent() == 0 ? 0 : 1;

    GameInit::Install();
    FPSDisplay::SetShown(options.showFps);
    if (!LoadFirstScene()) return 1;
    if (platform.hasWindow()) {
        if (options.autoplay || options.boostAfter) AddRunTools(options, platform);
        session->loop = std::make_unique<WindowLoop>(platform, options, started);
    } else if (!config.headless && IsBrowser()) {
        // The page says so to the player; a headless frame loop would only hide it.
        return 1;
    } else if (options.screenshot) {
        engine::Log::Error("screenshot {}: no window could be opened, so nothing was drawn", *options.screenshot);
        return 1;
    } else if (options.autoplay || options.runs || options.reportJson) {
        session->loop = std::make_unique<HeadlessRunLoop>(platform, options);
    } else {
        session->loop = std::make_unique<HeadlessFramesLoop>(platform, options.frames.value_or(kDefaultHeadlessFrames));
    }
    return Drive(std::move(session));
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const engine::ParseResult parsed = engine::ParseCommandLine(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "lanes: %s\n%s", parsed.error.c_str(), engine::Usage().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(engine::Usage().c_str(), stdout);
        return 0;
    }
    auto session = std::make_unique<Session>();
    session->options = parsed.options;
    return Run(std::move(session));
}
