#pragma once

// A world with one canvas, stepped a frame at a time, with the pointer driven like a finger.

#include "engine/input/Input.h"
#include "engine/object/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"

#include <gtest/gtest.h>

namespace engine::testing {

// The scene itself, usable on its own when a test needs several fresh ones.
struct UiScene {
    UiScene() {
        world.Service<EventSystem>();
        GameObject& go = world.CreateObject("Canvas", std::make_unique<RectTransform>(), nullptr);
        go.AddComponent<Canvas>();
        canvas = &go.GetTransform();
    }

    void Frame() { world.Step(1.0 / 60); }
    void Press(Vector2 p) {
        world.Service<Input>().FeedPointerDown(p);
        Frame();
    }
    void Move(Vector2 p) {
        world.Service<Input>().FeedPointerMove(p);
        Frame();
    }
    void Release(Vector2 p) {
        world.Service<Input>().FeedPointerUp(p);
        Frame();
    }
    void Tap(Vector2 p) {
        Press(p);
        Release(p);
    }
    /// A rect given from the screen's top-left corner (design pixels, y down).
    static UiPlacement Screen(float x, float y, float w, float h) {
        return {{0, 1}, {0, 1}, {0.5f, 0.5f}, {x + w / 2, -(y + h / 2)}, {w, h}};
    }
    GameObject& Panel(const char* name, Transform* parent, const UiPlacement& at) {
        GameObject& go = CreateUiObject(world, name, parent, at);
        go.AddComponent<Image>();
        return go;
    }

    World world;
    Transform* canvas = nullptr;
};

class UiTestWorld : public ::testing::Test, public UiScene {};

} // namespace engine::testing
