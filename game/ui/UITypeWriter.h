#pragma once

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

#include <string>
#include <vector>

namespace game {

class UILabel;

/// Shows `Content` on a label word by word within `Duration` seconds.
class UITypeWriter : public engine::Cloneable<UITypeWriter> {
public:
    bool AutoStart = false;
    std::string Content;
    /// Seconds for the whole content.
    float Duration = 0;
    bool IsFinished = true;
    /// The label written to (default: the one on this object).
    engine::Handle<UILabel> Label;

    /// Sets the content and duration; nothing starts.
    void Init(std::string content, float duration);
    /// Starts from the first word (at once and then every Duration / (words × 1.5) s).
    void StartEffect();
    /// Shows the whole content and stops.
    void FinishEffect();

    /// The fields a prefab sets, by name; reading a prefab and OnCloned both walk this list.
    template <class Field> void Fields(Field&& field) {
        field("AutoStart", AutoStart);
        field("Content", Content);
        field("Duration", Duration);
        field("Label", Label);
    }
    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void AddCharacter();
    void Show(const std::string& text);

    std::vector<std::string> Words;
    int wordIndex = 0;
    std::string curStr;
};

} // namespace game
