// lanes: the game binary. Opens the game (or runs it headless for tests and bots) with the flags
// that tools rely on; `lanes --help` lists them.

#include "challenges/ChallengeContentRules.h"
#include "game_flow/DefinitionContentRules.h"
#include "challenges/ChallengeManager.h"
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
#include "platform/sqlite/SqliteStore.h"
#include "platform/store/Prefs.h"
#include "runner/Autopilot.h"
#include "runner/RunReporter.h"
#include "track/TrackContentRules.h"
#include "util/FPSDisplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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

// A frame longer than this (a breakpoint, a dragged window) counts as this long.
constexpr float kMaxFrameDelta = 0.1f;

// The window loop: real frame times, or a fixed delta when capturing so that a screenshot is
// reproducible. Stops on quit, after --frames, or once the screenshot is written.
int RunWindow(engine::Platform& platform, const engine::LaunchOptions& options, Clock::time_point started) {
    const bool capture = options.screenshot.has_value();
    // A capture draws at least the one frame it writes.
    const int frames = capture ? std::max(options.frames.value_or(1), 1) : options.frames.value_or(-1);
    Clock::time_point last = Clock::now();
    const Clock::time_point loopStart = last;
    int drawn = 0;
    bool ok = true;
    for (int i = 0; (frames < 0 || i < frames) && !platform.quitRequested(); ++i) {
        const Clock::time_point now = Clock::now();
        const float real = std::min(std::chrono::duration<float>(now - last).count(), kMaxFrameDelta);
        last = now;
        platform.StepWindow(capture ? platform.config().frameDelta : real);
        if (i == 0) ApplyStartWorld(options);
        ++drawn;
        if (capture && i == frames - 1) ok = platform.SaveScreenshot(*options.screenshot);
        platform.Present();
        if (i == 0) {
            engine::Log::Info("first frame shown {:.0f} ms after start",
                              std::chrono::duration<double, std::milli>(Clock::now() - started).count());
        }
    }
    if (drawn > 0) {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - loopStart).count();
        engine::Log::Info("{} frames, {:.2f} ms per frame", drawn, ms / drawn);
    }
    return ok ? 0 : 1;
}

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
    return *tools->AddComponent<RunReporter>();
}

// Headless runs with the reporter (and the pilot with --autoplay): one report line per finished
// run; stops after --runs runs, or after --frames frames when given.
int RunHeadlessRuns(engine::Platform& platform, const engine::LaunchOptions& options) {
    RunReporter& reporter = AddRunTools(options, platform);
    const bool json = options.reportJson;
    const engine::Connection printed = reporter.RunFinished.Connect([json](const RunReport& report) {
        if (json) {
            std::printf("%s\n", report.ToJson().c_str());
        } else {
            std::printf("run: score %d, distance %d, coins %d, %.1f s\n", report.score, report.distance,
                        report.coins, report.seconds);
        }
        std::fflush(stdout);
    });
    // Without a pilot nobody plays, so a run count alone would never be reached.
    const bool runsDecide = options.runs.has_value() && options.autoplay;
    const int frames = options.frames.value_or(runsDecide ? -1 : kDefaultHeadlessFrames);
    const float frameDelta = platform.config().frameDelta;
    const Clock::time_point loopStart = Clock::now();
    double idleSeconds = 0.0;
    for (int i = 0; (frames < 0 || i < frames) && !platform.quitRequested(); ++i) {
        if (runsDecide && reporter.FinishedRuns() >= *options.runs) break;
        platform.Step();
        if (i == 0) ApplyStartWorld(options);
        idleSeconds = reporter.InRun() ? 0.0 : idleSeconds + frameDelta;
        if (idleSeconds > kBetweenRunsCapSeconds) {
            engine::Log::Error("no run started within {:.0f} s of game time after run {}; the game scene cannot "
                               "start a run (is the runner in CycleTest.json?)",
                               kBetweenRunsCapSeconds, reporter.FinishedRuns());
            return 1;
        }
        if (reporter.RunSeconds() > kRunSafetyCapSeconds) {
            engine::Log::Warning("run {} reached the safety cap of {:.0f} minutes of game time; ending it",
                                 reporter.FinishedRuns() + 1, kRunSafetyCapSeconds / 60.0);
            if (GameManager* game = GameManager::Instance()) game->EndGame();
        }
    }
    // A run that ended in the last frames is reported even though its end screen is still up.
    reporter.Flush();
    const double wall = std::chrono::duration<double>(Clock::now() - loopStart).count();
    engine::Log::Info("{} runs finished in {:.2f} s of wall time", reporter.FinishedRuns(), wall);
    return 0;
}

// A session whose progress could not be saved says so on standard error at exit, however it
// ended; a headless one (bots, CI) then fails, since its reports describe progress that is gone.
int WithSaveVerdict(int status, bool headless) {
    const std::string unsaved = engine::Prefs::Store().UnsavedChanges();
    if (unsaved.empty()) return status;
    std::fprintf(stderr, "lanes: progress since the last good save was NOT saved: %s\n", unsaved.c_str());
    return headless && status == 0 ? 1 : status;
}

int Run(const engine::LaunchOptions& options) {
    const Clock::time_point started = Clock::now();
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
    config.dataDir = options.dataDir ? std::filesystem::path(*options.dataDir) : engine::SqliteStore::DefaultFolder();

    engine::Platform platform(config);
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
        if (options.autoplay) AddRunTools(options, platform);
        return WithSaveVerdict(RunWindow(platform, options, started), false);
    }
    if (options.screenshot) {
        engine::Log::Error("screenshot {}: no window could be opened, so nothing was drawn", *options.screenshot);
        return 1;
    }
    if (options.autoplay || options.runs || options.reportJson) {
        return WithSaveVerdict(RunHeadlessRuns(platform, options), true);
    }
    const int frames = options.frames.value_or(kDefaultHeadlessFrames);
    for (int i = 0; i < frames && !platform.quitRequested(); ++i) platform.Step();
    return WithSaveVerdict(0, true);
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
    return Run(parsed.options);
}
