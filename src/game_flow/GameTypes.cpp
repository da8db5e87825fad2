#include "game_flow/GameTypes.h"

#include "framework/Framework.h"
#include "game_flow/GameFlow.h"
#include "pickups/Pickups.h"
#include "profile/Profile.h"
#include "runner/Runner.h"
#include "screens/Screens.h"
#include "track/Track.h"
#include "util/Util.h"

void RegisterGameTypes() {
    Vellicor::RegisterFrameworkTypes();
    // The profile's registration also covers the challenges and the game flow.
    RegisterProfileTypes();
    RegisterTrackTypes();
    RegisterRunnerTypes();
    RegisterPickupTypes();
    RegisterUtilTypes();
    RegisterScreenTypes();
}
