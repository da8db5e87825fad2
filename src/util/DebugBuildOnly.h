#pragma once
// DebugBuildOnly: keeps its object (a debug control) only in builds without NDEBUG; release
// builds destroy it when it first wakes.

#include "platform/object/Component.h"

class DebugBuildOnly final : public engine::Component {
    LANES_COMPONENT(DebugBuildOnly)
public:
#ifdef NDEBUG
    static constexpr bool kKeepsObject = false;
#else
    static constexpr bool kKeepsObject = true;
#endif

    bool ReceivesUpdates() const override { return false; }
    void Awake() override;

    static void RegisterType();
};
