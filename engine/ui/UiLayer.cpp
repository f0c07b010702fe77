#include "engine/ui/UiLayer.h"

#include "engine/physics2d/Layers.h"

namespace engine {

int UiLayer() {
    const int layer = Layers::NameToLayer("UI");
    // The layer table always names "UI"; if a project renamed it, fall back to its start-up place.
    return layer >= 0 ? layer : 1;
}

} // namespace engine
