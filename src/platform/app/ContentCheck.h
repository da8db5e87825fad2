#pragma once
// ContentCheck: reads every asset file of the asset folder (settings, clips, controllers, sounds,
// sprites, materials, texts, prefabs, scenes) and reports each authoring fault; the game adds its
// own rules through AddContentRule. Every error line logged during the check counts as a fault.

#include <functional>
#include <string>

namespace engine {

// A rule returns the number of faults it found (each already logged with the asset and the rule);
// a rule that throws counts as one fault and the check goes on.
using ContentRule = std::function<int()>;
void AddContentRule(std::string name, ContentRule rule);

// Returns the number of faults; prints one summary line on standard output.
int CheckContent();

}  // namespace engine
