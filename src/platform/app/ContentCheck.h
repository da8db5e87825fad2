#pragma once
// ContentCheck: reads every prefab and scene of the asset folder and reports each authoring fault;
// further rules can be added by the game through AddContentRule.

#include <functional>
#include <string>

namespace engine {

// A rule returns the number of faults it found (each already logged with the asset and the rule).
using ContentRule = std::function<int()>;
void AddContentRule(std::string name, ContentRule rule);

// Returns the number of faults; prints one summary line on standard output.
int CheckContent();

}  // namespace engine
