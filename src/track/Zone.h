#pragma once
// Zone: a definition asset ("data/<name>.json") grouping segment and scenery templates, with the
// track speed and how many segments the zone lasts.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Prefab;
}

class Zone {
public:
    static constexpr std::string_view StaticTypeName() { return "Zone"; }
    using Templates = std::vector<std::shared_ptr<engine::Prefab>>;

    // The asset name it was loaded from, for messages ("" for a zone made in code).
    const std::string& name() const { return _name; }
    void SetName(std::string_view name) { _name = name; }

    int32_t SegmentCount() const { return _segmentCount; }
    bool RandomizeSegments() const { return _randomizeSegments; }
    float ProbabilityOfSecondary() const { return _probabilityOfSecondary; }
    float StartSpeed() const { return _startSpeed; }
    const Templates& PrimarySegmentTemplates() const { return _primarySegmentTemplates; }
    const Templates& SecondarySegmentTemplates() const { return _secondarySegmentTemplates; }
    const Templates& SceneryTemplates() const { return _sceneryTemplates; }
    const Templates& SecondarySceneryTemplates() const { return _secondarySceneryTemplates; }

    // Field table (names without the underscore) and the Resources loader.
    static void RegisterType();

private:
    std::string _name;
    int32_t _segmentCount = 0;
    bool _randomizeSegments = true;
    float _probabilityOfSecondary = 0.0f;
    float _startSpeed = 10.0f;
    Templates _primarySegmentTemplates;
    Templates _secondarySegmentTemplates;
    Templates _sceneryTemplates;
    Templates _secondarySceneryTemplates;
};
