#pragma once

namespace engine {

class Input;
class ScriptRunner;
class World;

/// What the main loop needs from a window system: events in, frames out, pacing. The SDL
/// backend implements it; NullBackend stands in for headless runs and tests.
class Backend {
public:
    virtual ~Backend() = default;
    /// Called once by the Application, as soon as its world exists (to draw it, to hook phases).
    virtual void Attach(World& world) { (void)world; }
    /// Feeds this frame's pending events to `input`. Returns false when the player asked to quit.
    virtual bool PollEvents(Input& input) = 0;
    /// Called before the world steps (clear the target, start the audio pull).
    virtual void BeginFrame() {}
    /// Called before the world steps: whether this frame is drawn. Headless runs draw only the
    /// frames whose pixels are read; the game runs the same either way.
    virtual void SetFrameDrawn(bool drawn) { (void)drawn; }
    /// Shows the frame the world just drew.
    virtual void Present() {}
    /// Waits until the next frame is due (vsync or a sleep); headless backends return at once.
    virtual void Pace() {}
    /// Adds or replaces script commands this backend provides (`screenshot`).
    virtual void RegisterCommands(ScriptRunner& runner) { (void)runner; }
};

/// No window, no events, no pacing: frames run as fast as the machine allows.
class NullBackend final : public Backend {
public:
    bool PollEvents(Input&) override { return true; }
};

} // namespace engine
