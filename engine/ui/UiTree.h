#pragma once

#include "engine/render/Affine2.h"
#include "engine/render/Rect.h"

#include <optional>
#include <vector>

namespace engine {

class Canvas;
class CanvasMesh;
class Graphic;
class World;

/// One graphic as the UI walk finds it, with what the objects above it say about it.
struct UiNode {
    /// The graphic; null for a mesh drawn in the canvas.
    Graphic* graphic = nullptr;
    /// A mesh drawn in the canvas (a skeleton's UI view; never hit by the raycast); null for graphics.
    const CanvasMesh* mesh = nullptr;
    /// The graphic's local space to design pixels.
    Affine2 toScreen;
    /// Product of the canvas groups' alphas above it.
    float alpha = 1;
    /// Screen rect it is clipped to by masks above it (nullopt: not clipped).
    std::optional<Rect> clip;
    /// The groups above let controls respond.
    bool interactable = true;
    /// The groups above let the raycast hit it.
    bool blocksRaycasts = true;
    const Canvas* canvas = nullptr;
};

/// Walks the UI in drawing order: root canvases by sorting layer and order, each depth first in
/// sibling order, skipping inactive objects and disabled graphics.
void CollectUiNodes(World& world, std::vector<UiNode>& out);

/// The state of a subtree as seen from one object: group alpha, clip, interactable, raycasts.
struct UiState {
    float alpha = 1;
    std::optional<Rect> clip;
    bool interactable = true;
    bool blocksRaycasts = true;
    const Canvas* canvas = nullptr;
};
class GameObject;
/// The state `object` is drawn with, from its canvas down (canvas null when it has none).
UiState UiStateOf(const GameObject& object);

/// The upright screen rect covering a local rect mapped by `toScreen`.
Rect ScreenBounds(const Rect& local, const Affine2& toScreen);

} // namespace engine
