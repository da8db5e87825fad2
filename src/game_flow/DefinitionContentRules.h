#pragma once
// DefinitionContentRules: the content check's reading of every definition asset under data/ —
// ladders, characters, the roster, the tuning constants and the zones — loaded as the game loads
// them, plus the roster's own rules (characters to offer, a default that names one of them).

#include <string_view>

// Adds the definition rules to the content check (idempotent).
void RegisterDefinitionContentRules();

namespace DefinitionContentRules {

// Loads data/<name>.json as the kind its name says ("ChallengeLadder_", "Character_", ...);
// returns the number of faults.
int CheckDefinition(std::string_view name);
// Every file under data/.
int CheckAll();

}  // namespace DefinitionContentRules
