#pragma once

#include "engine/object/World.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

namespace engine::testing_support {

constexpr double Frame = 1.0 / 60;

/// A world with one object, stepped at 60 frames per second.
class TweenFixture : public ::testing::Test {
protected:
    World world;
    GameObject& object = world.CreateObject("A");
    Transform& transform = object.GetTransform();
    TweenManager& manager = world.Service<TweenManager>();

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step(Frame);
        }
    }
};

/// An image or text: a colour and a fill amount.
class TestImage : public Component {
public:
    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    float GetFillAmount() const { return fill; }
    void SetFillAmount(float f) { fill = f; }
    Color color{0.2f, 0.4f, 0.6f, 1};
    float fill = 0;
};

/// A canvas group: one opacity.
class TestGroup : public Component {
public:
    float GetAlpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }
    float alpha = 1;
};

} // namespace engine::testing_support
