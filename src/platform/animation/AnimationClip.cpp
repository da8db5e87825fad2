/*
 * Creates clips from JSON and adds curves and events to them. Load and FromText both end in
 * FromJson, so one reader decides what a valid clip is, and a source that fails to load or parse
 * comes back as nullptr.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>

#include "platform/animation/detail/ClipReader.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

namespace engine {

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length), loop_(loop) {}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json, std::string_view assetName) {
    return detail::ReadClip(json, assetName);
}

std::shared_ptr<AnimationClip> AnimationClip::FromText(std::string_view text, std::string_view assetName) {
    const auto json = ParseJson(text, assetName);
    return json ? FromJson(*json, assetName) : nullptr;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(std::string_view name) {
    // Checked before loading so that an absent file gets a message with the path it should have.
    if (!Resources::Locate("animations", name, ".json")) {
        Log::Error("animation clip '{}' not found: expected animations/{}.json under the asset folder", name, name);
        return nullptr;
    }
    const auto asset = Resources::LoadJson("animations", name);
    return asset ? FromJson(asset->json, name) : nullptr;
}

void AnimationClip::AddCurve(ClipCurve curve) { curves_.push_back(std::move(curve)); }

void AnimationClip::AddEvent(AnimationEvent event) {
    // upper_bound inserts after events of equal time, so two events added at 0.5 s stay in the
    // order they were added.
    const auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                                     [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
}

}  // namespace engine
