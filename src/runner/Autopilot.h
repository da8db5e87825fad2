#pragma once
// Autopilot: plays runs the way a player would — it watches the obstacles coming down the track
// and swipes on the headless touch screen; a reaction delay and a mistake rate stand in for skill.
// Seeded, so the same seed plays the same runs.

#include "platform/core/Math.h"
#include "platform/core/RandomStream.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "challenges/ChallengeWorld.h"
#include "runner/CharacterPosition.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {
class Collider;
class HeadlessInput;
}  // namespace engine

class GameManager;
class InGameCharacter;

class Autopilot : public engine::Component {
    LANES_COMPONENT(Autopilot)
public:
    enum class Swipe { None, Left, Right, Up, Down };

    // Configuration.
    std::uint32_t seed = 1;
    // Frames between seeing what to do and the finger starting to move; 0 is the best player.
    int reactionFrames = 0;
    // Chance that an obstacle is misread: a wrong swipe (or none), and no correction until it passed.
    float mistakeRate = 0.0f;
    // How far down the track the pilot looks, in units.
    float lookAhead = 24.0f;
    // Frames a menu has been up before the pilot taps on it (the menu, and the end of a run).
    int startDelayFrames = 30;
    int restartDelayFrames = 60;

    int SwipesMade() const { return _swipesMade; }
    int TapsMade() const { return _tapsMade; }

    // Named strengths for tools: "best" never misreads, "good", "fair" and "weak" react later and
    // err more often. False (nothing changed) for another name.
    bool ApplySkill(std::string_view name);

    // The touch screen the pilot swipes on; by default the input system's headless back end.
    void SetInput(engine::HeadlessInput* input) { _input = input; }

    // Seeds the pilot and finds the touch screen: set the configuration before the first frame.
    void Start() override;
    void Update() override;

private:
    // The nearest obstacle in one lane ahead of the runner.
    struct Threat {
        bool present = false;
        float distance = 0.0f;  // from the runner's front to the obstacle's near face
        bool slide = false;     // passed by sliding
        bool jumpable = false;  // low enough to jump
    };

    void DriveMenus(const GameManager& game);
    // The menu buttons to try, in order, for what the pilot wants now; returns how many it wrote.
    std::size_t MenuHandlers(const GameManager& game, std::array<std::string_view, 3>& handlers) const;
    // The world the next run should be in: the second one as soon as it can be bought, then
    // whichever ladder is behind; the current world when nothing says otherwise. `pendingCoins` are
    // the run's coins that the end screen credits as it is left.
    ChallengeWorld WorldToPlay(int32_t pendingCoins) const;
    bool TapButtonCalling(std::string_view handler);
    void Play(const InGameCharacter& runner, float speed);
    void ScanAhead(const InGameCharacter& runner);
    Swipe Decide(const InGameCharacter& runner, float speed);
    Swipe Dodge(int lane, const Threat& threat);
    Swipe Drift(const InGameCharacter& runner, int lane, float speed);
    void ScanPickups(const InGameCharacter& runner);
    void ScanWantedPieces(const engine::Vector3& body, const engine::Vector3& centre, float radius);
    float WantedValue(int lane) const;
    void CollectDecks();
    // One query for the obstacles, decks and pickups around `centre`, split by layer in query order.
    void QueryAround(const engine::Vector3& centre, float radius);
    bool LandableBehind(const engine::Vector3& lo, const engine::Vector3& hi) const;
    void Perform(Swipe swipe);

    engine::HeadlessInput* _input = nullptr;
    engine::RandomStream _random;
    std::vector<engine::Collider*> _hits;
    std::vector<engine::Collider*> _obstacleHits;
    std::vector<engine::Collider*> _deckHits;
    std::vector<engine::Collider*> _pickupHits;
    bool _pickupsQueried = false;  // this frame's scan ahead already found the pickups
    std::array<Threat, 3> _lanes{};
    engine::Ref<GameManager> _game;
    int _framesInState = 0;
    int _tapsMade = 0;
    Swipe _pending = Swipe::None;
    int _pendingFrames = 0;
    int _swipesMade = 0;
    double _blindUntil = 0.0;
    std::uint32_t _obstacleMask = 0;
    std::uint32_t _pickupMask = 0;
    std::uint32_t _platformMask = 0;
    // The tops one can land on ahead (vehicle decks, raised ground), as boxes.
    struct Deck {
        engine::Vector3 lo{0.0f};
        engine::Vector3 hi{0.0f};
    };
    std::vector<Deck> _decks;
    // What each lane holds ahead: coins count 1, themed pickups more.
    std::array<float, 3> _pickupValue{};
    // How far ahead, per lane, the nearest piece lies that counts for an unfinished challenge.
    std::array<float, 3> _wantedDistance{};
};
