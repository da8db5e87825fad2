#pragma once
// GameManager: the game scene's run manager — the status of its one run, the run's score,
// distance and coins, and the start, pause, resume, end and restart of that run. A run is never
// reset in place: restarting reloads the scene, which brings a fresh GameManager.

#include "framework/TypedKVOModel.h"
#include "game_flow/GameStatus.h"
#include "platform/core/Math.h"
#include "platform/object/Ref.h"
#include "platform/tween/TweenHandle.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class AudioClip;
class Prefab;
}  // namespace engine

class GameManager final : public Vellicor::TypedKVOModel<GameManager> {
    LANES_COMPONENT(GameManager)
public:
    // The resume ramp: real seconds, and the physics step it ends on.
    static constexpr float kResumeSeconds = 3.0f;
    static constexpr float kFixedStep = 0.02f;
    // The menu music fades the previous track out over this long.
    static constexpr float kMenuMusicFade = 2.0f;
    // Start-up: the start screen shows after this, or the next run starts by itself after kAutoStartDelay.
    static constexpr float kStartScreenDelay = 0.75f;
    static constexpr float kAutoStartDelay = 1.7f;

    // The scene's GameManager, searched for on first read; nullptr when the scene has none.
    static GameManager* Instance();

    // Observable keys: "Score", "Distance", "CoinCollectedThisRun", "ApplicationVersion", "BuildVersion".
    static void DefineProperties(Vellicor::PropertyTable<GameManager>& table);

    // The floating "+N" text cloned for each scored pickup.
    const std::shared_ptr<engine::Prefab>& ScoreStingerTemplate() const { return scoreStingerTemplate; }

    // Run state changes. StartGame and EndGame set their status from any status.
    void StartGame();
    void EndGame();
    // Saves, then reloads the game scene behind the "Transition" scene.
    void RestartGame();
    // Only a running game pauses; a resume ramp in progress is stopped first.
    void PauseGame();
    // Only a paused game resumes: at once, or over kResumeSeconds of real time when `animate`.
    void UnPauseGame(bool animate);

    void IncrementScore(int32_t score);
    // Shows `value` as a floating score text at `pos`, then adds it to Score.
    void IncrementScoreWithStinger(int32_t value, const engine::Vector3& pos);
    void IncrementCoin(int32_t coin);

    // Each write notifies its key with the old and the new value, also when nothing changed.
    int32_t Score() const { return _score; }
    void SetScore(int32_t value);
    int32_t Distance() const { return _distance; }
    void SetDistance(int32_t value);
    int32_t CoinCollectedThisRun() const { return _coinCollectedThisRun; }
    void SetCoinCollectedThisRun(int32_t value);
    // Decided once, at StartGame.
    bool IsTutorialRun() const { return _isTutorialRun; }

    std::string ApplicationVersion() const;
    // Three lines from the build manifest, read again on every call; "" without a manifest.
    std::string BuildVersion() const;

    void PlayMenuMusic();
    void PlayRunMusic();

    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    static void RegisterType();

    // Configuration. (The runner reference `_inGameCharacter` comes first here once the runner exists.)
    // A prefab asset, named in the scene file; each scored pickup clones it.
    std::shared_ptr<engine::Prefab> scoreStingerTemplate;
    std::shared_ptr<engine::AudioClip> menuMusic;
    std::shared_ptr<engine::AudioClip> runMusic;
    std::shared_ptr<engine::AudioClip> startRunSound;

    // Read directly by the track, the runner and the input.
    GameStatus currentGameStatus = GameStatus::pregame;

private:
    // One step of the resume ramp at eased progress x (0..1): physics step, time scale, then pitch.
    static void ApplyResumeRamp(float x);
    static void SetMasterPitch(float pitch);

    // Reads and clears the profile's request to go straight into the next run.
    bool TakeSkippingStartScreen();
    bool IsTutorialComplete() const;

    static engine::Ref<GameManager> _instance;
    // Empty until the first animated resume; then keeps the last ramp (also once it has finished).
    engine::TweenHandle _pauseTween;
    int32_t _coinCollectedThisRun = 0;
    int32_t _score = 0;
    int32_t _distance = 0;
    bool _isTutorialRun = false;
    // Set by the first RestartGame: the scene is on its way out, and a second reload would double it.
    bool _restarting = false;
};
