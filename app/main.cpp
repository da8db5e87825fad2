// lanes: the game binary. Opens the game (or runs it headless for tests and bots) with the flags
// that tools rely on; `lanes --help` lists them.

#include "framework/Framework.h"
#include "game_flow/GameFlow.h"
#include "platform/app/CommandLine.h"
#include "platform/app/ContentCheck.h"
#include "platform/app/Platform.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/sqlite/SqliteStore.h"
#include "profile/Profile.h"
#include "runner/Runner.h"
#include "util/Util.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kDefaultHeadlessFrames = 600;

void RegisterGameTypes() {
    Vellicor::RegisterFrameworkTypes();
    RegisterGameFlowTypes();
    RegisterProfileTypes();
    RegisterUtilTypes();
    RegisterRunnerTypes();
}

// The build writes its manifest next to the binary's build tree; the game reads it as a text.
void LoadBuildManifest() {
#ifdef LANES_BUILD_MANIFEST
    if (auto text = engine::ReadTextFile(LANES_BUILD_MANIFEST)) engine::Resources::SetText("BuildManifest", *text);
#endif
}

void LoadFirstScene() {
    const std::vector<std::string> scenes = engine::SceneManager::BuildScenes();
    if (scenes.empty() || !engine::Resources::Locate("scenes", scenes.front(), ".json")) {
        engine::Log::Info("no game scene in the build list yet; running an empty scene");
        return;
    }
    engine::SceneManager::LoadScene(0);
}

int Run(const engine::LaunchOptions& options) {
    engine::PlatformConfig config;
    config.headless = true;
    if (!options.headless) {
        engine::Log::Warning("this build has no window back end yet; running headless");
    }
    config.width = options.width;
    config.height = options.height;
    config.seed = options.seed.value_or(0);
    if (options.assetDir) config.assetDir = *options.assetDir;
    config.dataDir = options.dataDir ? std::filesystem::path(*options.dataDir) : engine::SqliteStore::DefaultFolder();

    engine::Platform platform(config);
    LoadBuildManifest();
    RegisterGameTypes();
    if (options.validateContent) return engine::CheckContent() == 0 ? 0 : 1;

    GameInit::Install();
    LoadFirstScene();
    const int frames = options.frames.value_or(kDefaultHeadlessFrames);
    for (int i = 0; i < frames && !platform.quitRequested(); ++i) platform.Step();
    return 0;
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
