#include "game/core/AutoDestroy.h"

#include "engine/object/World.h"
#include "game/core/SimplePool.h"

namespace game {

void AutoDestroy::OnEnable() {
    timeStart = GetWorld().GetTime().GameTime();
}

void AutoDestroy::Update() {
    if (GetWorld().GetTime().GameTime() - timeStart > timeOut) {
        Dispose();
    }
}

// Disposing deactivates the object in two of the three ways, which lands here again; the second
// pass finds the object already inactive (or going) and does nothing.
void AutoDestroy::OnDisable() {
    Dispose();
}

void AutoDestroy::Dispose() {
    engine::GameObject& object = GetGameObject();
    switch (typeDestroy) {
    case TYPE_DESTROY::DISABLE:
        object.SetActive(false);
        break;
    case TYPE_DESTROY::DESPAWN:
        SimplePool::Despawn(&object);
        break;
    case TYPE_DESTROY::DESTROY:
        GetWorld().Destroy(object);
        break;
    }
}

} // namespace game
