#pragma once
// Events: the name of every event raised on the EventManager.

#include <string_view>

struct Events final {
    // A run starts (after the HUD is shown, before the run music).
    static constexpr std::string_view GameStart = "GameStart";
    // The runner died.
    static constexpr std::string_view GameEnd = "GameEnd";
    // The boost lifts the runner.
    static constexpr std::string_view StartFlying = "StartFlying";
    // The boost landing segment became the runner's segment.
    static constexpr std::string_view EndFlying = "EndFlying";
    // The current world was switched from the menus.
    static constexpr std::string_view WorldChange = "WorldChange";
    // A new segment was queued (also each of the initial three).
    static constexpr std::string_view SegmentAdded = "SegmentAdded";
    // Handled by the run camera; nothing raises these yet.
    static constexpr std::string_view DanceFloorEnter = "DanceFloorEnter";
    static constexpr std::string_view DanceFloorExit = "DanceFloorExit";
};
