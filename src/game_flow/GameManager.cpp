#include "game_flow/GameManager.h"

#include "framework/ScreenManager.h"
#include "framework/SoundManager.h"
#include "game_flow/BuildManifest.h"
#include "game_flow/EventManager.h"
#include "game_flow/Events.h"
#include "game_flow/GameConstants.h"
#include "pickups/ScoreStinger.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/SaturatingMath.h"
#include "platform/object/GameObject.h"
#include "platform/object/Time.h"
#include "platform/object/TypeRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "profile/PlayerManager.h"
#include "profile/SaveManager.h"
#include "screens/StartScreen.h"
#include "util/EffectPool.h"

#include <string_view>

namespace {

constexpr std::string_view kTransitionScene = "Transition";
// Score texts that a run shows at once, as the pilot's runs mostly have it: built with the scene.
// A flurry beyond restarts the oldest text, and the next scene keeps as many as it showed.
constexpr int kWarmStingers = 16;
// Tweens and sequences alive at once at most in the pilot's runs (96 and 32), with room to spare.
constexpr std::size_t kWarmTweens = 128;
constexpr std::size_t kWarmSequences = 48;

void ShowScreen(std::string_view screenClass) {
    if (auto* screens = Vellicor::ScreenManager::Instance()) screens->ShowScreen(screenClass);
}

void HideScreen(std::string_view screenClass) {
    if (auto* screens = Vellicor::ScreenManager::Instance()) screens->HideScreen(screenClass);
}

}  // namespace

engine::Ref<GameManager> GameManager::_instance;

GameManager* GameManager::Instance() {
    if (GameManager* live = _instance.Get()) return live;
    _instance = engine::GameObject::FindObjectOfType<GameManager>();
    return _instance.Get();
}

void GameManager::DefineProperties(Vellicor::PropertyTable<GameManager>& table) {
    table.Add("Score", &GameManager::Score, &GameManager::SetScore)
        .Add("Distance", &GameManager::Distance, &GameManager::SetDistance)
        .Add("CoinCollectedThisRun", &GameManager::CoinCollectedThisRun, &GameManager::SetCoinCollectedThisRun)
        .Add("ApplicationVersion", &GameManager::ApplicationVersion)
        .Add("BuildVersion", &GameManager::BuildVersion);
}

void GameManager::Start() {
    EffectPool::Prewarm(scoreStingerTemplate, kWarmStingers);
    // Loaded and grown with the scene, so that a running frame never reads a file or grows a pool.
    GameConstants::Instance();
    if (auto* tweens = engine::TweenManager::Instance()) tweens->Reserve(kWarmTweens, kWarmSequences);
    if (TakeSkippingStartScreen()) {
        // The start screen's refresh for the selected character joins this path with the start screen.
        if (auto* screens = Vellicor::ScreenManager::Instance()) {
            if (StartScreen* start = screens->GetScreen<StartScreen>()) start->RefreshForSelection();
        }
        Invoke([this] { StartGame(); }, kAutoStartDelay);
        return;
    }
    PlayMenuMusic();
    if (auto* screens = Vellicor::ScreenManager::Instance()) {
        screens->ShowScreenDelayed("StartScreen", kStartScreenDelay);
    }
}

void GameManager::OnDestroy() {
    if (_instance.Get() == this) _instance.Reset();
}

void GameManager::OnApplicationPause(bool paused) {
    // Coming back to the foreground leaves the game paused until the player resumes.
    if (!paused) return;
    PauseGame();
    // The system may end a backgrounded app without another word: what the player has is kept now.
    if (SaveManager* save = SaveManager::Instance()) save->Save();
}

void GameManager::StartGame() {
    currentGameStatus = GameStatus::running;
    _isTutorialRun = !IsTutorialComplete();
    ShowScreen("HUDScreen");
    EventManager::TriggerEvent(Events::GameStart);
    PlayRunMusic();
    if (auto* sound = Vellicor::SoundManager::Instance()) sound->PlaySingle(startRunSound);
}

void GameManager::EndGame() {
    currentGameStatus = GameStatus::endgame;
    ShowScreen("EndScreen");
    EventManager::TriggerEvent(Events::GameEnd);
    PlayMenuMusic();
}

void GameManager::RestartGame() {
    if (_restarting) {
        engine::Log::Info("GameManager '{}': the game is already restarting; ignoring another RestartGame", name());
        return;
    }
    _restarting = true;
    if (SaveManager* save = SaveManager::Instance()) save->Save();
    // NOTE: asynchronous, so this scene is still whole when the call returns.
    const engine::AsyncOperation load =
        engine::SceneManager::LoadSceneAsync(kTransitionScene, engine::LoadSceneMode::Additive);
    // A refused load leaves this scene standing, so a later restart may try again.
    if (load.isDone() && !load.succeeded()) _restarting = false;
}

void GameManager::PauseGame() {
    if (_pauseTween != engine::TweenHandle{}) {
        _pauseTween.Kill(false);  // where it stands: the physics step keeps the ramp's value
        SetMasterPitch(1.0f);
    }
    if (currentGameStatus != GameStatus::running) return;
    ShowScreen("PauseScreen");
    engine::Time::SetTimeScale(0.0f);
    currentGameStatus = GameStatus::paused;
}

void GameManager::UnPauseGame(bool animate) {
    if (currentGameStatus != GameStatus::paused) return;
    HideScreen("PauseScreen");
    if (animate && !engine::TweenManager::Instance()) {
        engine::Log::Warning("GameManager '{}': no TweenManager runs, so the resume cannot ramp; resuming at once. "
                             "Add one with engine.AddSystem<TweenManager>(SystemOrder::Tweens)",
                             name());
        animate = false;
    }
    if (animate) {
        _pauseTween = engine::Tweens::Value(0.0f, 1.0f, kResumeSeconds, [](float x) { ApplyResumeRamp(x); })
                          .SetEase(engine::Ease::InSine)
                          .SetUpdate(engine::TimeMode::Realtime);
        // The ramp starts from a standstill whatever the hidden pause screen did to the time scale.
        ApplyResumeRamp(0.0f);
    } else {
        engine::Time::SetFixedDeltaTime(kFixedStep);
        engine::Time::SetTimeScale(1.0f);
    }
    currentGameStatus = GameStatus::running;
}

void GameManager::ApplyResumeRamp(float x) {
    // NOTE: touches nothing of the GameManager, so a ramp outliving its scene still finishes the resume.
    engine::Time::SetFixedDeltaTime(kFixedStep * x);
    engine::Time::SetTimeScale(x);
    SetMasterPitch(0.85f * x * x + 0.15f);
}

void GameManager::SetMasterPitch(float pitch) {
    auto* sound = Vellicor::SoundManager::Instance();
    if (sound && sound->mixer) sound->mixer->SetFloat("MasterPitch", pitch);
}

void GameManager::IncrementScore(int32_t score) { SetScore(engine::SaturatingAdd(_score, score)); }

void GameManager::IncrementScoreWithStinger(int32_t value, const engine::Vector3& pos) {
    // Stingers come and go with every pickup: a played-out one rests in the effect pool for the next.
    if (engine::GameObject* stinger = EffectPool::Spawn(scoreStingerTemplate.get(), pos)) {
        if (ScoreStinger* text = stinger->GetComponent<ScoreStinger>()) text->SetValue(value);
    }
    SetScore(engine::SaturatingAdd(_score, value));
}

void GameManager::IncrementCoin(int32_t coin) {
    SetCoinCollectedThisRun(engine::SaturatingAdd(_coinCollectedThisRun, coin));
}

void GameManager::SetScore(int32_t value) { SetObserved("Score", _score, value); }

void GameManager::SetDistance(int32_t value) { SetObserved("Distance", _distance, value); }

void GameManager::SetCoinCollectedThisRun(int32_t value) {
    SetObserved("CoinCollectedThisRun", _coinCollectedThisRun, value);
}

std::string GameManager::ApplicationVersion() const { return std::string(engine::Application::version()); }

std::string GameManager::BuildVersion() const { return BuildManifest::VersionText(); }

void GameManager::PlayMenuMusic() {
    if (auto* sound = Vellicor::SoundManager::Instance()) sound->PlayTrack(menuMusic, kMenuMusicFade);
}

void GameManager::PlayRunMusic() {
    if (auto* sound = Vellicor::SoundManager::Instance()) sound->PlayTrack(runMusic, 0.0f);
}

bool GameManager::TakeSkippingStartScreen() {
    PlayerManager* profile = PlayerManager::Instance();
    if (!profile || !profile->IsSkippingStartScreen()) return false;
    profile->SetIsSkippingStartScreen(false);
    return true;
}

bool GameManager::IsTutorialComplete() const {
    // Without a profile (a bare test scene) there is no tutorial to play.
    const PlayerManager* profile = PlayerManager::Instance();
    return profile == nullptr || profile->IsTutorialComplete;
}

void GameManager::RegisterType() {
    engine::TypeRegistry::Instance()
        .RegisterDerived<GameManager, Vellicor::KVOModel>()
        .Field("scoreStingerTemplate", &GameManager::scoreStingerTemplate)
        .Field("menuMusic", &GameManager::menuMusic)
        .Field("runMusic", &GameManager::runMusic)
        .Field("startRunSound", &GameManager::startRunSound)
        .Field("currentGameStatus", &GameManager::currentGameStatus)
        .Method("StartGame", &GameManager::StartGame)
        .Method("EndGame", &GameManager::EndGame)
        .Method("RestartGame", &GameManager::RestartGame)
        .Method("PauseGame", &GameManager::PauseGame)
        .Method("UnPauseGame", &GameManager::UnPauseGame)
        .Method("IncrementScore", &GameManager::IncrementScore)
        .Method("IncrementCoin", &GameManager::IncrementCoin)
        .Method("PlayMenuMusic", &GameManager::PlayMenuMusic)
        .Method("PlayRunMusic", &GameManager::PlayRunMusic);
}
