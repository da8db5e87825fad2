#pragma once
// GameConstants: the boost tuning and the pickups' score bonuses, from "data/GameConstants.json".

#include "game_flow/ScriptableSingleton.h"

#include <cstdint>
#include <string_view>

class GameConstants final : public ScriptableSingleton<GameConstants> {
public:
    static constexpr std::string_view StaticTypeName() { return "GameConstants"; }

    // Height above the track of the boost coin trail and of the flying runner (units).
    float BoostFlyHeight() const { return _boostFlyHeight; }
    // Track speed while flying (units per second).
    float BoostFlySpeed() const { return _boostFlySpeed; }
    // Segments flown per boost, the landing segment included.
    int32_t BoostSegmentCount() const { return _boostSegmentCount; }
    // A candy or a party hat.
    int32_t CandyScoreBonus() const { return _candyScoreBonus; }
    // A balloon or a disco ball.
    int32_t BalloonScoreBonus() const { return _balloonScoreBonus; }
    // A boost take-off.
    int32_t BoostScoreBonus() const { return _boostScoreBonus; }
    // A leaf pile or a confetti pile.
    int32_t LeafPileScoreBonus() const { return _leafPileScoreBonus; }
    int32_t MusicNoteScoreBonus() const { return _musicNoteScoreBonus; }

    // The asset's field table (keys are the field names without the underscore) and its loader.
    static void RegisterType();

private:
    float _boostFlyHeight = 8.0f;
    float _boostFlySpeed = 15.0f;
    int32_t _boostSegmentCount = 4;
    int32_t _candyScoreBonus = 10;
    int32_t _balloonScoreBonus = 10;
    int32_t _boostScoreBonus = 10;
    int32_t _leafPileScoreBonus = 10;
    int32_t _musicNoteScoreBonus = 10;
};
