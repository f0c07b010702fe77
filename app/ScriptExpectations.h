#pragma once

namespace engine {
class ScriptRunner;
}

namespace lanefire {

/// Script commands that check what a player would see, so a script stops at the first surprise:
/// `expect PATH shown|hidden|enabled|disabled` (the object whose name path ends with PATH is
/// active in the hierarchy or not; its control is interactable or not) and
/// `expect-text PATH WORD...` (its text, or that of its first text child, reads the words joined
/// by single spaces) and `expect-skeleton PATH FILE [SKIN]` (its skeleton view, or its first
/// child's, shows the skeleton loaded from a file named FILE, in skin SKIN).
void RegisterScriptExpectations(engine::ScriptRunner& runner);

} // namespace lanefire
