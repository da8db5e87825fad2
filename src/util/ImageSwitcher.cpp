/*
 * Chooses between two sprites for the object's Image from the player's challenge rank. The choice
 * is made once, in Awake, so a rank gained afterwards does not change an image that is already
 * awake.
 */
#include "util/ImageSwitcher.h"

#include "challenges/ChallengeManager.h"
#include "platform/core/Log.h"
#include "platform/object/TypeRegistry.h"
#include "platform/ui/Image.h"

void ImageSwitcher::Awake() {
    auto* image = GetComponent<engine::Image>();
    if (!image) {
        engine::Log::Warning("ImageSwitcher on '{}': the object has no Image to switch; add one or remove this "
                             "component",
                             name());
        return;
    }
    // Without a challenge manager (a bare scene) the player counts as a beginner.
    const ChallengeManager* challenges = ChallengeManager::Instance();
    const int rank = challenges ? challenges->ChallengeRank() : 1;
    // The threshold is inclusive: rank 39 still gets bunting, rank 40 gets fairyLight, and the
    // fallback rank of 1 gets bunting.
    image->SetSprite(rank >= kPartyRank ? fairyLight : bunting);
}

void ImageSwitcher::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<ImageSwitcher>()
        .Field("fairyLight", &ImageSwitcher::fairyLight)
        .Field("bunting", &ImageSwitcher::bunting);
}
