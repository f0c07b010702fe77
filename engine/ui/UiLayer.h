#pragma once

namespace engine {

/// The object layer named "UI"; only objects on it are hit by the UI raycast. Graphics and
/// canvases put their object on it when it is still on the default layer.
int UiLayer();

} // namespace engine
