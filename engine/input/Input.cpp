/*
 * Turns events fed at any time into a state that stays fixed for a frame. The Feed methods only
 * append to one queue; BeginFrame, hooked to the world's Input phase, clears the per-frame values
 * and replays the queue in order. The held pointer, held keys and position carry over from frame
 * to frame, which lets the replay tell a new press from a repeated one.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

Input::Input(World& world_) : world(world_) {
    // The hook captures `this`, so the destructor has to remove it by this id.
    hookId = world.AddPhaseHook(FramePhase::Input, [this] { BeginFrame(); });
}

Input::~Input() {
    world.RemovePhaseHook(hookId);
}

bool Input::GetKeyDown(std::string_view name) const {
    return std::find(keysDown.begin(), keysDown.end(), name) != keysDown.end();
}

bool Input::GetKey(std::string_view name) const {
    // A key pressed and released before the same frame has already left keysHeld, but is still in
    // keysDown and so counts as held for that frame.
    return std::find(keysHeld.begin(), keysHeld.end(), name) != keysHeld.end() || GetKeyDown(name);
}

void Input::FeedPointerDown(Vector2 p) {
    queued.push_back({Event::Kind::Down, p, {}, 0});
}
void Input::FeedPointerMove(Vector2 p) {
    queued.push_back({Event::Kind::Move, p, {}, 0});
}
void Input::FeedPointerUp(Vector2 p) {
    queued.push_back({Event::Kind::Up, p, {}, 0});
}
void Input::FeedKeyDown(std::string_view name) {
    queued.push_back({Event::Kind::KeyDown, {}, std::string(name), 0});
}
void Input::FeedKeyUp(std::string_view name) {
    queued.push_back({Event::Kind::KeyUp, {}, std::string(name), 0});
}
void Input::FeedScroll(float delta) {
    queued.push_back({Event::Kind::Scroll, {}, {}, delta});
}

void Input::FeedText(std::string_view utf8) {
    queued.push_back({Event::Kind::Text, {}, std::string(utf8), 0});
}
void Input::FeedDrop(std::string_view path) {
    queued.push_back({Event::Kind::Drop, {}, std::string(path), 0});
}

void Input::BeginFrame() {
    typed.clear();
    dropped.clear();
    downThisFrame = false;
    upThisFrame = false;
    scroll = 0;
    keysDown.clear();
    for (const Event& e : queued) {
        switch (e.kind) {
        case Event::Kind::Down:
            position = e.position;
            // A second down without an up between them moves the position but is no new press.
            // Likewise, an up while nothing is held sets no edge.
            if (!held) {
                downThisFrame = true;
                held = true;
            }
            break;
        case Event::Kind::Move:
            position = e.position;
            break;
        case Event::Kind::Up:
            position = e.position;
            if (held) {
                held = false;
                upThisFrame = true;
            }
            break;
        case Event::Kind::KeyDown:
            // Keyboard repeat feeds further downs for a held key; these must not enter keysDown
            // again.
            if (std::find(keysHeld.begin(), keysHeld.end(), e.key) == keysHeld.end()) {
                keysHeld.push_back(e.key);
                keysDown.push_back(e.key);
            }
            break;
        case Event::Kind::KeyUp:
            std::erase(keysHeld, e.key);
            break;
        case Event::Kind::Scroll:
            scroll += e.amount;
            break;
        case Event::Kind::Text:
            typed += e.key;
            break;
        case Event::Kind::Drop:
            dropped.push_back(e.key);
            break;
        }
    }
    queued.clear();
}

} // namespace engine
