// SDL events, as a window system delivers them, turned into the engine's input: a real window
// (SDL's offscreen driver, so no display is needed) and events pushed onto SDL's own queue.

#include "engine/backend/sdl/video/SdlInputPump.h"
#include "engine/backend/sdl/video/SdlVideo.h"
#include "engine/input/Input.h"
#include "engine/object/World.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

class InputPump : public ::testing::Test {
protected:
    InputPump() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        // The window's pixels in plain memory: no GL library is loaded (whose leaks are not ours).
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        SdlVideoOptions options;
        options.vsync = false;
        std::string error;
        video = SdlVideo::Create(options, error);
        EXPECT_TRUE(video) << error;
        if (video) {
            pump = std::make_unique<SdlInputPump>(*video);
        }
        input = &world.Service<Input>();
    }
    ~InputPump() override {
        pump.reset();
        video.reset();
    }

    // One frame: every pushed event is pumped, then the frame reads them.
    void Frame() {
        ASSERT_TRUE(pump);
        pump->Poll(*input);
        world.Step(1.0 / 60);
    }
    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(video->Window());
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = SDL_GetWindowID(video->Window());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    void Key(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        Push(e);
    }
    void PadButton(Uint32 type, Uint8 button) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = button;
        e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        Push(e);
    }
    void Resize(int w, int h) {
        SDL_SetWindowSize(video->Window(), w, h);
        Frame(); // the size change arrives as an event and lays the picture out again
    }
    bool Fullscreen() const {
        return (SDL_GetWindowFlags(video->Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }

    World world;
    std::unique_ptr<SdlVideo> video;
    std::unique_ptr<SdlInputPump> pump;
    Input* input = nullptr;
};

TEST_F(InputPump, MousePressesMapThroughTheLetterboxAtEverySize) {
    struct Case {
        int w, h;     // window size
        int x, y;     // press, window points
        float dx, dy; // expected, design pixels
    } cases[] = {
        {540, 960, 270, 770, 270, 770}, // the design size
        {1080, 960, 370, 50, 100, 50},  // wide: bars of 270 either side
        {270, 480, 135, 385, 270, 770}, // half size
    };
    for (const Case& c : cases) {
        Resize(c.w, c.h);
        Mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
        Frame();
        EXPECT_TRUE(input->GetPointerDown()) << c.w << "x" << c.h;
        EXPECT_NEAR(input->PointerPosition().x, c.dx, 1) << c.w << "x" << c.h;
        EXPECT_NEAR(input->PointerPosition().y, c.dy, 1) << c.w << "x" << c.h;
        Mouse(SDL_MOUSEBUTTONUP, c.x, c.y);
        Frame();
        EXPECT_TRUE(input->GetPointerUp());
    }
}

TEST_F(InputPump, TheFirstFingerDownIsThePointerUntilItLifts) {
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    Frame();
    EXPECT_TRUE(input->GetPointerDown());
    EXPECT_NEAR(input->PointerPosition().x, 270, 1);
    EXPECT_NEAR(input->PointerPosition().y, 480, 1);

    // A second finger is ignored, down, moving or up.
    Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
    Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f);
    Frame();
    EXPECT_TRUE(input->GetPointer());
    EXPECT_NEAR(input->PointerPosition().x, 270, 1);
    Finger(SDL_FINGERMOTION, 7, 0.75f, 0.5f);
    Finger(SDL_FINGERUP, 8, 0.2f, 0.2f);
    Frame();
    EXPECT_TRUE(input->GetPointer());
    EXPECT_NEAR(input->PointerPosition().x, 405, 1);

    Finger(SDL_FINGERUP, 7, 0.75f, 0.5f);
    Frame();
    EXPECT_TRUE(input->GetPointerUp());
    // Once it has lifted, the next finger down plays.
    Finger(SDL_FINGERDOWN, 9, 0.25f, 0.25f);
    Frame();
    EXPECT_TRUE(input->GetPointerDown());
    EXPECT_NEAR(input->PointerPosition().x, 135, 1);
}

TEST_F(InputPump, KeysAndGamepadButtonsArriveByName) {
    const struct {
        SDL_Keycode key;
        const char* name;
    } keys[] = {{SDLK_d, "d"}, {SDLK_LEFT, "left"}, {SDLK_ESCAPE, "escape"}, {SDLK_AC_BACK, "ac_back"}};
    for (const auto& k : keys) {
        Key(SDL_KEYDOWN, k.key);
        Frame();
        EXPECT_TRUE(input->GetKeyDown(k.name)) << k.name;
        Key(SDL_KEYUP, k.key);
        Frame();
        EXPECT_FALSE(input->GetKey(k.name)) << k.name;
    }
    const struct {
        Uint8 button;
        const char* name;
    } buttons[] = {{SDL_CONTROLLER_BUTTON_DPAD_LEFT, "pad_left"},
                   {SDL_CONTROLLER_BUTTON_Y, "pad_y"},
                   {SDL_CONTROLLER_BUTTON_START, "pad_start"},
                   {SDL_CONTROLLER_BUTTON_B, "pad_b"}};
    for (const auto& b : buttons) {
        PadButton(SDL_CONTROLLERBUTTONDOWN, b.button);
        Frame();
        EXPECT_TRUE(input->GetKeyDown(b.name)) << b.name;
        EXPECT_FALSE(input->GetPointerDown()) << b.name;
        PadButton(SDL_CONTROLLERBUTTONUP, b.button);
        Frame();
    }
}

TEST_F(InputPump, TheGamepadPressesThePointerOnlyWhenTheGameLetsIt) {
    PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    Frame();
    EXPECT_TRUE(input->GetKeyDown("pad_a"));
    EXPECT_TRUE(input->GetPointerDown()); // menus: A presses the virtual pointer
    // Switched off (a match) while held: the release still lands, and the next press is a key only.
    input->SetGamepadDrivesPointer(false);
    PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
    Frame();
    EXPECT_TRUE(input->GetPointerUp());
    PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    Frame();
    EXPECT_TRUE(input->GetKeyDown("pad_a"));
    EXPECT_FALSE(input->GetPointer());
}

TEST_F(InputPump, F11AndAltEnterToggleFullscreen) {
    ASSERT_FALSE(Fullscreen());
    Key(SDL_KEYDOWN, SDLK_F11);
    Frame();
    EXPECT_TRUE(Fullscreen());
    Key(SDL_KEYUP, SDLK_F11);
    Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    Frame();
    EXPECT_FALSE(Fullscreen());
    // Enter alone is a key, not a toggle.
    Key(SDL_KEYUP, SDLK_RETURN);
    Key(SDL_KEYDOWN, SDLK_RETURN);
    Frame();
    EXPECT_FALSE(Fullscreen());
    EXPECT_TRUE(input->GetKeyDown("return"));
}

} // namespace
} // namespace engine
