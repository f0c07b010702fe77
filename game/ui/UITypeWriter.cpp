/*
 * Plays a text onto a label in growing steps. StartEffect splits Content into Words and starts a
 * repeating AddCharacter, which extends curStr and hands it to Show until FinishEffect puts up
 * Content itself and cancels the repeat. The split and the step length are fixed in StartEffect,
 * so a later Init changes them at the next start.
 */
#include "game/ui/UITypeWriter.h"

#include "game/ui/UILabel.h"

#include "engine/object/CloneMap.h"
#include "engine/object/FieldList.h"
#include "engine/object/GameObject.h"

namespace game {

void UITypeWriter::Awake() {
    if (!Label) {
        Label = GetGameObject().GetComponent<UILabel>();
    }
}

void UITypeWriter::Start() {
    if (AutoStart) {
        StartEffect();
    }
}

void UITypeWriter::OnCloned(const engine::CloneMap& map) {
    engine::RemapReferences(*this, map);
}

void UITypeWriter::Init(std::string content, float duration) {
    Content = std::move(content);
    Duration = duration;
}

void UITypeWriter::StartEffect() {
    if (Duration <= 0) {
        FinishEffect();
        return;
    }
    Words.clear();
    // Split at every single space, so two spaces give an empty word.
    std::size_t begin = 0;
    for (;;) {
        const std::size_t space = Content.find(' ', begin);
        Words.push_back(Content.substr(begin, space - begin));
        if (space == std::string::npos) {
            break;
        }
        begin = space + 1;
    }
    IsFinished = false;
    wordIndex = 0;
    curStr.clear();
    CancelInvoke("AddCharacter");
    // Four words over 6 s give 6 / (4 × 1.5) = 1 s between steps, so the full text stands after 3
    // s.
    InvokeRepeating("AddCharacter", 0, Duration / (static_cast<float>(Words.size()) * 1.5f),
                    [this] { AddCharacter(); });
}

void UITypeWriter::AddCharacter() {
    // The last word is never appended: FinishEffect shows it with the full Content, without the
    // leading space that curStr carries.
    if (wordIndex >= static_cast<int>(Words.size()) - 1) {
        FinishEffect();
        return;
    }
    curStr += " " + Words[wordIndex];
    ++wordIndex;
    Show(curStr);
}

void UITypeWriter::FinishEffect() {
    IsFinished = true;
    Show(Content);
    wordIndex = 0;
    curStr.clear();
    CancelInvoke("AddCharacter");
}

void UITypeWriter::Show(const std::string& text) {
    if (UILabel* label = Label.Get()) {
        label->SetText(text);
    }
}

} // namespace game
