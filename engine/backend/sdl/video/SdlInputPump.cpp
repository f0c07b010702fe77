/*
 * Drains SDL's event queue into engine input once per Poll, then moves the gamepad's virtual
 * pointer by the time since the last poll. Text and drops are tried first, and what they do not
 * take goes to Handle. Mouse and touch positions are mapped from window to design coordinates,
 * while the virtual pointer already lives in design coordinates. The open gamepad, the tracked
 * finger and the held pad press are kept between polls so that a release can be matched to its
 * press.
 */
#include "engine/backend/sdl/video/SdlInputPump.h"

#include "engine/backend/sdl/video/SdlVideo.h"
#include "engine/input/Input.h"
#include "engine/render/DesignSpace.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {
namespace {

// Lower-cases SDL's name and turns spaces into underscores: "Left Shift" becomes "left_shift". Key
// down and key up both use it, so their names agree.
std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) {
        c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

// A gamepad button as a key name, or null for buttons the game does not read.
const char* PadKeyName(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return "pad_a";
    case SDL_CONTROLLER_BUTTON_B:
        return "pad_b";
    case SDL_CONTROLLER_BUTTON_X:
        return "pad_x";
    case SDL_CONTROLLER_BUTTON_Y:
        return "pad_y";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return "pad_left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return "pad_right";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return "pad_up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return "pad_down";
    case SDL_CONTROLLER_BUTTON_START:
        return "pad_start";
    case SDL_CONTROLLER_BUTTON_BACK:
        return "pad_back";
    default:
        return nullptr;
    }
}

// Scales a stick axis to -1..1. The clamp matters at the low end, where -32768 / 32767 falls just
// below -1. Values under 0.2 become 0 and the rest are not rescaled, so movement starts at about a
// fifth of full speed.
float Axis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    const float v = static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
    return std::abs(v) < 0.2f ? 0.0f : std::clamp(v, -1.0f, 1.0f); // dead zone
}

} // namespace

SdlInputPump::SdlInputPump(SdlVideo& video_) : video(video_) {
    if (!video.IsHeadless() && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        pad = nullptr;
    }
}

SdlInputPump::~SdlInputPump() {
    if (pad) {
        SDL_GameControllerClose(pad);
    }
    if (!video.IsHeadless()) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

bool SdlInputPump::Poll(Input& input) {
    // Headless runs leave the event queue alone and never report a quit.
    if (video.IsHeadless()) {
        return true;
    }
    bool quit = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (!HandleTextOrDrop(e, input)) {
            Handle(e, input, quit);
        }
    }
    // Runs after the queue is drained, so it sees the newest stick and button state and any
    // gamepad just added or removed.
    MoveVirtualPointer(input);
    return !quit;
}

void SdlInputPump::Handle(const SDL_Event& e, Input& input, bool& quit) {
    switch (e.type) {
    case SDL_QUIT:
        quit = true;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            video.Relayout();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            // Minimising can raise both events, so the callback may get the same value twice in a
            // row.
            if (onPause) {
                onPause(true);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            if (onPause) {
                onPause(false);
            }
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL also reports touches as mouse events. Those are skipped, as the finger cases below
        // handle them; otherwise one tap would press twice.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
            const Vector2 p =
                video.WindowToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            e.type == SDL_MOUSEBUTTONDOWN ? input.FeedPointerDown(p) : input.FeedPointerUp(p);
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            input.FeedPointerMove(
                video.WindowToDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        }
        break;
    case SDL_MOUSEWHEEL:
        // A flipped wheel reports reversed values, so the sign is turned back and the scroll
        // direction does not depend on that setting.
        input.FeedScroll(e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int ww = 1;
        int wh = 1;
        // Finger positions come as fractions of the window, so they are scaled to window units
        // first: 0.5 in a window 540 wide is 270.
        SDL_GetWindowSize(video.Window(), &ww, &wh);
        const Vector2 p =
            video.WindowToDesign(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
        const long long id = static_cast<long long>(e.tfinger.fingerId);
        // The first finger down owns the pointer until it lifts. Others match neither branch, and
        // one already resting on the screen does not take over; a new touch is needed.
        if (e.type == SDL_FINGERDOWN && !finger) {
            finger = id;
            input.FeedPointerDown(p);
        } else if (finger && *finger == id) {
            if (e.type == SDL_FINGERMOTION) {
                input.FeedPointerMove(p);
            } else if (e.type == SDL_FINGERUP) {
                input.FeedPointerUp(p);
                finger.reset();
            }
        }
        break;
    }
    case SDL_KEYDOWN:
        // Held keys repeat in SDL; only the first press counts, which also keeps a held F11 from
        // flipping fullscreen back and forth.
        if (!e.key.repeat) {
            const bool altEnter = (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                                  (e.key.keysym.mod & KMOD_ALT) != 0;
            if (e.key.keysym.sym == SDLK_F11 || altEnter) {
                video.ToggleFullscreen();
            }
            // The fullscreen keys are fed to the game as well.
            input.FeedKeyDown(KeyName(e.key.keysym.sym));
        }
        break;
    case SDL_KEYUP:
        input.FeedKeyUp(KeyName(e.key.keysym.sym));
        break;
    case SDL_CONTROLLERDEVICEADDED:
        if (!pad) {
            // `which` is a device index in the added event but an instance id in the removed one,
            // hence the different lookup below. Further gamepads are ignored while one is open.
            pad = SDL_GameControllerOpen(e.cdevice.which);
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == e.cdevice.which) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
            // A gamepad pulled out while A is held sends its release here, so the pointer does not
            // stay down.
            if (padPressed) {
                input.FeedPointerUp(virtualPointer);
                padPressed = false;
            }
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        if (const char* name = PadKeyName(e.cbutton.button)) {
            down ? input.FeedKeyDown(name) : input.FeedKeyUp(name);
        }
        // In menus the A button presses the virtual pointer; a release always lands, so a press
        // never stays held when the game switches the pointer off in between.
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A &&
            (padPressed || (down && input.GamepadDrivesPointer()))) {
            // `padPressed` records that the press was fed, so a release with no press behind it is
            // not sent to the pointer.
            down ? input.FeedPointerDown(virtualPointer) : input.FeedPointerUp(virtualPointer);
            padPressed = down;
        }
        break;
    }
    default:
        break;
    }
}

void SdlInputPump::MoveVirtualPointer(Input& input) {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // The first poll has no earlier time and gives 0. Longer gaps count as 0.1 s, so after a stall
    // the pointer moves at most 90 design pixels at speed 900 and full tilt, rather than jumping
    // across the screen.
    const float dt =
        lastPoll
            ? std::min(static_cast<float>(now - lastPoll) / static_cast<float>(SDL_GetPerformanceFrequency()),
                       0.1f)
            : 0.0f;
    // Updated even when no gamepad drives the pointer, so the time spent idle is not added to its
    // first move.
    lastPoll = now;
    if (!pad || !input.GamepadDrivesPointer()) {
        return;
    }
    Vector2 dir{Axis(pad, SDL_CONTROLLER_AXIS_LEFTX), Axis(pad, SDL_CONTROLLER_AXIS_LEFTY)};
    // The d-pad adds to the stick, giving -1, 0 or 1 on each axis. The sum is not normalised, so
    // both pushed right move the pointer at twice the speed.
    dir.x += SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) -
             SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    dir.y += SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN) -
             SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    if (dir == Vector2{}) {
        return;
    }
    virtualPointer = virtualPointer + dir * (pointerSpeed * dt);
    // Kept inside the design area, so pushing against an edge builds up no distance to undo.
    virtualPointer = {std::clamp(virtualPointer.x, 0.0f, DesignWidth),
                      std::clamp(virtualPointer.y, 0.0f, DesignHeight)};
    input.FeedPointerMove(virtualPointer);
}

void SdlInputPump::Rumble(float low, float high, int milliseconds) {
    if (pad) {
        // Strengths are clamped before scaling to SDL's 16-bit range, and a negative time becomes
        // 0, which would otherwise wrap to a huge unsigned duration.
        SDL_GameControllerRumble(pad, static_cast<Uint16>(Clamp01(low) * 65535.0f),
                                 static_cast<Uint16>(Clamp01(high) * 65535.0f),
                                 static_cast<Uint32>(std::max(milliseconds, 0)));
    }
}

// Typed text and files dropped on the window, apart from the pointer and keys.
bool SdlInputPump::HandleTextOrDrop(const SDL_Event& e, Input& input) {
    switch (e.type) {
    case SDL_TEXTINPUT:
        input.FeedText(e.text.text);
        return true;
    case SDL_DROPFILE:
        if (e.drop.file) {
            input.FeedDrop(e.drop.file);
            // SDL hands over ownership of the dropped string, so it is freed once it has been fed.
            SDL_free(e.drop.file);
        }
        return true;
    case SDL_DROPTEXT:
        if (e.drop.file) {
            // Dropped text is not fed to the game, but its string still has to be freed.
            SDL_free(e.drop.file);
        }
        return true;
    default:
        return false;
    }
}

} // namespace engine
