/*
 * Builds live objects from a loaded prefab in ordered passes. Build first creates the whole object
 * tree with placement but no components, recording each object beside its node. Instantiate then
 * adds every component it can find a type for, and only after that applies their settings. The
 * root stays inactive throughout and gets its own active state as the very last step.
 */
#include "engine/base/Log.h"
#include "engine/object/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/prefab/Prefab.h"

namespace engine {

namespace {

// Points into both the world and the prefab tree, so the prefab must stay alive and unchanged
// until Instantiate returns.
struct Built {
    GameObject* object;
    const PrefabNode* node;
};

// Creates parents before children and records them in that order. An empty built list marks the
// root, so the caller must pass a fresh one.
GameObject& Build(const PrefabNode& node, World& world, Transform* parent, std::vector<Built>& built) {
    std::unique_ptr<Transform> transform;
    if (node.rect) {
        transform = std::make_unique<RectTransform>();
    } else {
        transform = std::make_unique<Transform>();
    }
    GameObject& go = world.CreateObject(node.name, std::move(transform), parent);
    if (built.empty()) {
        // Nothing of the tree may wake before every component has its settings.
        go.SetActive(false);
    } else {
        go.SetActive(node.active);
    }
    go.layer = node.layer;
    if (auto* rect = dynamic_cast<RectTransform*>(&go.GetTransform())) {
        rect->SetAnchors(node.anchorMin, node.anchorMax);
        rect->SetPivot(node.pivot);
        rect->SetSizeDelta(node.size);
        rect->SetAnchoredPosition(node.position);
    } else {
        go.GetTransform().SetLocalPosition(node.position3);
    }
    go.GetTransform().SetLocalRotation(node.rotation);
    go.GetTransform().SetLocalScale(node.scale);
    built.push_back({&go, &node});
    for (const PrefabNode& child : node.children) {
        Build(child, world, &go.GetTransform(), built);
    }
    return go;
}

} // namespace

GameObject& Instantiate(const Prefab& prefab, World& world, Transform* parent) {
    // A prefab that carries no registry falls back to the process-wide one.
    const PrefabRegistry& registry = prefab.registry ? *prefab.registry : PrefabRegistry::Global();
    std::vector<Built> built;
    GameObject& root = Build(prefab.root, world, parent, built);
    // Every component exists before any reads its settings, so references to parts resolve.
    std::vector<std::pair<Component*, const PrefabComponent*>> made;
    for (const Built& b : built) {
        for (const PrefabComponent& pc : b.node->components) {
            if (const PrefabRegistry::Entry* entry = registry.Find(pc.type)) {
                made.push_back({&b.object->AddComponent(entry->make()), &pc});
            } else {
                // An unknown type is logged and skipped, so it never enters made and the rest of
                // the tree is still built.
                Log::Error(pc.where + ".type: unknown component type \"" + pc.type + "\"");
            }
        }
    }
    std::size_t next = 0;
    for (const Built& b : built) {
        // made follows the order of built, so one cursor serves all objects. With two components
        // on the root, none on its child and one on the grandchild, next goes to 2, stays at 2,
        // then reaches 3.
        for (; next < made.size() && &made[next].first->GetGameObject() == b.object; ++next) {
            const PrefabComponent& pc = *made[next].second;
            PrefabFields fields(pc.settings, pc.where, prefab.assetsDir, b.node, b.object);
            // Find cannot give null here, because made holds only types the first pass found in
            // the same registry.
            registry.Find(pc.type)->apply(*made[next].first, fields);
            // A settings error does not undo anything: the component stays on the object with
            // whatever apply had set.
            if (!fields.Error().empty()) {
                Log::Error(fields.Error());
            }
            if (!pc.enabled) {
                made[next].first->SetEnabled(false);
            }
        }
    }
    root.SetActive(prefab.root.active);
    return root;
}

} // namespace engine
