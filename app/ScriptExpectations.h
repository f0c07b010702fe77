#pragma once

namespace engine {
class ScriptRunner;
}

namespace lanefire {

/// Script commands that check what a player would see, so a script stops at the first surprise:
/// `expect PATH shown|hidden|enabled|disabled` (the object whose name path ends with PATH is
/// active in the hierarchy or not; its control is interactable or not) and
/// `expect-text PATH WORD...` (its text, or that of its first text child, reads the words joined
/// by single spaces).
void RegisterScriptExpectations(engine::ScriptRunner& runner);

} // namespace lanefire
