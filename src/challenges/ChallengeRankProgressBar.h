#pragma once
// ChallengeRankProgressBar: a filled image showing how much of the current rank is done, bound
// to the challenge manager's "ChallengeRankProgress".

#include "framework/KVOValue.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

#include <string_view>

namespace engine {
class GameObject;
class Image;
}  // namespace engine

class ChallengeRankProgressBar : public engine::Component {
    LANES_COMPONENT(ChallengeRankProgressBar)
public:
    ChallengeRankProgressBar() = default;

    engine::Ref<engine::Image> _progressBar;

    // Observes from the first activation on.
    void OnEnable() override;
    void OnDestroy() override;
    bool ReceivesUpdates() const override { return false; }

    static void RegisterType();

private:
    void ProgressChanged(std::string_view key, engine::GameObject* model, const Vellicor::KVOValue& oldValue,
                         const Vellicor::KVOValue& newValue);

    bool _observing = false;
};
