#pragma once
// GameInit: the application-wide settings made once, after the first scene has loaded — the frame
// rate, the achievements sign-in and a lighter look on small screens.

class GameInit final {
public:
    static constexpr int kTargetFrameRate = 60;
    // Screens whose longer side has fewer pixels than this get one quality step less and nearer fog.
    static constexpr int kFullQualityPixels = 1280;
    static constexpr float kSmallScreenFogPullIn = 15.0f;

    // Called by the app at start-up, before it loads the first scene: arms OnGameLoaded to run once
    // after the next scene load, then lets go of the scene-loaded notification. Arming again replaces it.
    static void Install();
    // Whether Install is still waiting for a scene load.
    static bool IsInstalled();

    static void OnGameLoaded();
};
