/*
 * Keeps the audio side's voices: one main voice per slot and a shared pool of one-shots, which
 * take volume, pan, mute and bus from the slot that started them. Apply changes voices according
 * to one command, Mix adds the playing ones into the buffer, and Report reads back the main voice.
 * A voice counts as a user of its clip from Hold to Release, so any path that ends a voice or
 * changes its clip must go through Release, or the count never returns to 0.
 */
#include "engine/audio/MixerVoices.h"

#include <algorithm>

namespace engine {

void MixerVoices::Hold(Voice& voice, const ClipSamples* clip) {
    // Playing the clip already held leaves the count alone, so it does not dip in between.
    if (voice.clip == clip) {
        return;
    }
    Release(voice);
    voice.clip = clip;
    if (clip) {
        clip->audioUsers.fetch_add(1, std::memory_order_relaxed);
    }
}

void MixerVoices::Release(Voice& voice) {
    if (voice.clip) {
        // Release: every read of the samples happens before the main thread may free them.
        voice.clip->audioUsers.fetch_sub(1, std::memory_order_release);
        voice.clip = nullptr;
    }
}

// Ages come from a rising counter, so the lowest one started first. Paused one-shots count as busy
// and can be the one taken. A taken voice keeps its old state and position, so the caller has to
// set them anew.
MixerVoices::Voice* MixerVoices::FreeOneShot() {
    int oldest = 0;
    for (int i = 0; i < MaxOneShots; ++i) {
        if (oneShots[i].state == State::Stopped) {
            return &oneShots[i];
        }
        if (oneShotAge[i] < oneShotAge[oldest]) {
            oldest = i;
        }
    }
    Release(oneShots[oldest]); // all busy: the oldest one-shot makes room
    return &oneShots[oldest];
}

void MixerVoices::Apply(const MixerCommand& c) {
    Slot& s = slots[c.slot];
    using Kind = MixerCommand::Kind;
    switch (c.kind) {
    case Kind::Params:
        s.used = true;
        s.volume = c.volume;
        s.pan = c.pan;
        s.loop = c.loop;
        s.mute = c.mute;
        s.bus = c.bus;
        return;
    case Kind::Play:
        s.used = true;
        Hold(s.main, c.clip);
        // The inner max matters for an empty clip, where frames - 1 is -1 and std::clamp would get
        // an upper bound below its lower one. In a clip of 1000 frames, a start at 5000 becomes
        // 999.
        s.main.position =
            c.clip ? std::clamp<std::int64_t>(c.frame, 0, std::max<std::int64_t>(c.clip->frames - 1, 0)) : 0;
        s.main.delay = c.delay;
        s.main.state = State::Playing;
        // Makes MixVoice begin at the target gain instead of sliding from whatever gain this voice
        // last had.
        s.main.fresh = true;
        s.main.slot = c.slot;
        break;
    case Kind::Pause:
        // A voice still waiting out its delay is paused too. MixVoice leaves a paused voice's
        // delay untouched, so the rest of the wait runs after UnPause.
        if (s.main.state == State::Playing) {
            s.main.state = State::Paused;
        }
        for (int i = 0; i < MaxOneShots; ++i) {
            if (oneShots[i].slot == c.slot && oneShots[i].state == State::Playing) {
                oneShots[i].state = State::Paused;
            }
        }
        break;
    case Kind::UnPause:
        if (s.main.state == State::Paused) {
            s.main.state = State::Playing;
        }
        for (int i = 0; i < MaxOneShots; ++i) {
            if (oneShots[i].slot == c.slot && oneShots[i].state == State::Paused) {
                oneShots[i].state = State::Playing;
            }
        }
        break;
    case Kind::Stop:
    case Kind::Release:
        s.main.state = State::Stopped;
        s.main.position = 0;
        s.main.delay = 0;
        Release(s.main);
        for (int i = 0; i < MaxOneShots; ++i) {
            if (oneShots[i].slot == c.slot) {
                oneShots[i].state = State::Stopped;
                Release(oneShots[i]);
            }
        }
        if (c.kind == Kind::Release) {
            // This overwrites the main voice's clip pointer, so the clip must have been given back
            // above.
            s = Slot{};
        }
        break;
    case Kind::Seek:
        if (s.main.clip) {
            s.main.position =
                std::clamp<std::int64_t>(c.frame, 0, std::max<std::int64_t>(s.main.clip->frames - 1, 0));
        } else {
            // A stopped voice keeps the position for its next Play; an unloaded playing one stays at 0.
            s.main.position = s.main.state == State::Stopped ? std::max<std::int64_t>(c.frame, 0) : 0;
        }
        break;
    case Kind::OneShot: {
        if (!c.clip || c.clip->frames == 0) {
            return; // an unloaded clip has nothing to say
        }
        Voice* v = FreeOneShot();
        Hold(*v, c.clip);
        v->position = 0;
        v->delay = 0;
        v->state = State::Playing;
        v->scale = c.volume;
        v->slot = c.slot;
        v->fresh = true;
        oneShotAge[v - oneShots.data()] = ++oneShotCounter;
        return;
    }
    }
    // Reached by transport commands only. Params and OneShot return earlier because they carry no
    // number of their own; storing theirs would stop the report from matching the source's latest
    // command.
    s.seq = c.seq;
}

void MixerVoices::MixVoice(Voice& v, const Slot& s, bool loop, float* out, int frames, float busGain) {
    if (v.state != State::Playing) {
        return;
    }
    const float gain = s.mute ? 0.0f : v.scale * s.volume * busGain;
    // Balance pan: the centre leaves both channels at full gain, so mono plays as itself on each side.
    const float targetL = gain * (s.pan > 0 ? 1 - s.pan : 1);
    const float targetR = gain * (s.pan < 0 ? 1 + s.pan : 1);
    if (v.fresh) {
        v.gainL = targetL;
        v.gainR = targetR;
        v.fresh = false;
    }
    // The gain slides to its target over the whole buffer, so a volume change does not click: from
    // 0 to 0.8 in 800 frames is 0.001 per frame. frames must be above 0, as it divides here.
    const float stepL = (targetL - v.gainL) / float(frames);
    const float stepR = (targetR - v.gainR) / float(frames);
    float gl = v.gainL, gr = v.gainR;
    int at = 0;
    // A delay of 1000 with buffers of 800 uses up the first buffer and starts the clip at frame
    // 200 of the second. The gains move on by the skipped frames so the slide still ends on
    // target.
    if (v.delay > 0) {
        const std::int64_t wait = std::min<std::int64_t>(v.delay, frames);
        v.delay -= wait;
        at = int(wait);
        gl += stepL * float(wait);
        gr += stepR * float(wait);
    }
    if (!v.clip || v.clip->frames == 0) {
        // Not loaded when played: silence, and the position stays at 0.
        v.gainL = targetL;
        v.gainR = targetR;
        return;
    }
    const std::int16_t* samples = v.clip->Interleaved();
    const bool stereo = v.clip->channels == 2;
    const std::int64_t length = v.clip->frames;
    // The samples are 16-bit steps: the step folds into the gains. It is a power of two, so every
    // product is exactly the one a float clip holding the same values would give.
    float sl = gl * Pcm16::Step, sr = gr * Pcm16::Step;
    const float sStepL = stepL * Pcm16::Step, sStepR = stepR * Pcm16::Step;
    while (at < frames) {
        // A run ends at the buffer's end or the clip's, whichever is nearer. At position 900 of a
        // looping 1000-frame clip, a buffer of 800 takes 100 frames, then 700 from the start. The
        // position is below length on entry, so a run is never empty.
        const int run = int(std::min<std::int64_t>(frames - at, length - v.position));
        const std::int16_t* src = samples + v.position * (stereo ? 2 : 1);
        float* dst = out + 2 * at;
        if (stereo) {
            for (int i = 0; i < run; ++i, sl += sStepL, sr += sStepR) {
                dst[2 * i] += float(src[2 * i]) * sl;
                dst[2 * i + 1] += float(src[2 * i + 1]) * sr;
            }
        } else {
            for (int i = 0; i < run; ++i, sl += sStepL, sr += sStepR) {
                dst[2 * i] += float(src[i]) * sl;
                dst[2 * i + 1] += float(src[i]) * sr;
            }
        }
        at += run;
        v.position += run;
        // Stored before the wrap, so it shows length at the clip's end, and before Release, which
        // clears v.clip.
        v.clip->playhead.store(v.position, std::memory_order_relaxed);
        if (v.position >= length) {
            v.position = 0;
            if (!loop) {
                v.state = State::Stopped;
                Release(v);
                break;
            }
        }
    }
    // The exact targets are kept rather than the summed gains, so rounding does not build up from
    // buffer to buffer.
    v.gainL = targetL;
    v.gainR = targetR;
}

// Voices are added to what out already holds, so the caller clears it first. One-shots look up
// their slot's settings here, so a volume or mute change also reaches those already sounding.
void MixerVoices::Mix(float* out, int frames, const float busGain[int(AudioBus::Count)]) {
    for (Slot& s : slots) {
        if (s.used) {
            MixVoice(s.main, s, s.loop, out, frames, busGain[int(s.bus)]);
        }
    }
    for (Voice& v : oneShots) {
        if (v.state != State::Stopped) {
            const Slot& s = slots[v.slot];
            MixVoice(v, s, false, out, frames, busGain[int(s.bus)]);
        }
    }
}

// A main voice waiting out its delay reports as playing, with its position resting at the start
// frame.
VoiceReport MixerVoices::Report(int slot) const {
    const Slot& s = slots[slot];
    return {s.seq, s.main.state == State::Playing, s.main.position};
}

} // namespace engine
