#pragma once

#include "engine/audio/AudioClip.h"
#include "game/core/Enums.h"

#include <map>
#include <memory>
#include <vector>

namespace game {

/// The sound-effect library: one clip per sound identifier.
class AudioClipManager {
public:
    /// One entry of the library.
    struct UniAudioClip {
        std::shared_ptr<engine::AudioClip> m_audioClip;
        TYPE_SOUND m_typeSound = TYPE_SOUND::NONE;

        const std::shared_ptr<engine::AudioClip>& Audioclip() const { return m_audioClip; }
        void Audioclip(std::shared_ptr<engine::AudioClip> clip) { m_audioClip = std::move(clip); }
    };

    /// The entries; each identifier at most once.
    std::vector<UniAudioClip> m_list;

    const std::vector<UniAudioClip>& List() const { return m_list; }

    /// The library of the synthesizer's effect presets: CONFIRM "confirm", TOUCH "touch",
    /// GAME_OVER "gameover", WIN "win", THREE..GO "three".."go", RELOAD "reload", SHOT1..3, and the
    /// hit sounds HIT_PERFECT "hitperfect", HIT_GOOD "hitgood", HIT_MISS "hitmiss", HOLD_TICK "holdtick".
    static AudioClipManager FromPresets();

    /// The clip of `type`; else the clip under NONE; else null. The lookup map is built on the
    /// first call.
    std::shared_ptr<engine::AudioClip> GetAudio(TYPE_SOUND type);

private:
    std::map<TYPE_SOUND, std::shared_ptr<engine::AudioClip>> dictAudioClip;
    bool built = false;
};

} // namespace game
