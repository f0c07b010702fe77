#pragma once

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace game {

/// The start-up object of the splash scene: it initialises the GUI manager when it starts and,
/// once the player's record is ready, hands over to the gameplay scene and the main screen.
class SplashManager : public engine::Cloneable<SplashManager> {
public:
    /// The splash object, recorded when it is created; null once the splash scene is gone.
    static inline engine::Handle<SplashManager> Instance;

    /// Loads the gameplay scene (replacing the splash scene) and shows the main screen when it is ready.
    void Load();

protected:
    void Awake() override;
    void Start() override;
};

} // namespace game
