/*
 * Builds a sound library from synthesizer presets and looks clips up by identifier. FromPresets
 * fills m_list in table order; the first GetAudio call copies that list into a map, which answers
 * from then on. Entries added to m_list after that first lookup are not found.
 */
#include "game/gameplay/AudioClipManager.h"

#include "engine/audio/Synth.h"

#include <string_view>
#include <utility>

namespace game {

AudioClipManager AudioClipManager::FromPresets() {
    static constexpr std::pair<TYPE_SOUND, std::string_view> presets[] = {
        {TYPE_SOUND::CONFIRM, "confirm"},
        {TYPE_SOUND::TOUCH, "touch"},
        {TYPE_SOUND::GAME_OVER, "gameover"},
        {TYPE_SOUND::WIN, "win"},
        {TYPE_SOUND::THREE, "three"},
        {TYPE_SOUND::TWO, "two"},
        {TYPE_SOUND::ONE, "one"},
        {TYPE_SOUND::GO, "go"},
        {TYPE_SOUND::RELOAD, "reload"},
        {TYPE_SOUND::SHOT1, "shot1"},
        {TYPE_SOUND::SHOT2, "shot2"},
        {TYPE_SOUND::SHOT3, "shot3"},
        {TYPE_SOUND::HIT_PERFECT, "hitperfect"},
        {TYPE_SOUND::HIT_GOOD, "hitgood"},
        {TYPE_SOUND::HIT_MISS, "hitmiss"},
        {TYPE_SOUND::HOLD_TICK, "holdtick"},
    };
    AudioClipManager library;
    for (const auto& [type, name] : presets) {
        library.m_list.push_back({engine::Synth::EffectClip(name), type});
    }
    return library;
}

std::shared_ptr<engine::AudioClip> AudioClipManager::GetAudio(TYPE_SOUND type) {
    if (!built) {
        built = true;
        // If an identifier is listed twice, the later entry overwrites the earlier one.
        for (const UniAudioClip& entry : m_list) {
            dictAudioClip[entry.m_typeSound] = entry.m_audioClip;
        }
    }
    if (auto it = dictAudioClip.find(type); it != dictAudioClip.end()) {
        return it->second;
    }
    // FromPresets adds no NONE entry, so with its library unchanged an unlisted type ends in null.
    if (auto it = dictAudioClip.find(TYPE_SOUND::NONE); it != dictAudioClip.end()) {
        return it->second;
    }
    return nullptr;
}

} // namespace game
