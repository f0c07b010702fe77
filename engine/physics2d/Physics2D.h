#pragma once

#include "engine/object/Handle.h"
#include "engine/object/World.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Layers.h"

#include <cstdint>
#include <vector>

namespace engine {

/// Trigger contacts between the world's enabled colliders on active objects, found once per
/// fixed step (FramePhase::Physics). A new touching pair reports OnTriggerEnter2D once to every
/// enabled component of both objects, each told of the other's collider; a pair that stops
/// touching (moved apart, layers no longer collide, a collider disabled or its object
/// deactivated) reports OnTriggerExit2D at the next step. A destroyed collider ends its contacts
/// at once, while it still exists, and the other side hears of it then. A collider re-enabled
/// while overlapping begins a new contact. Colliders of one object never meet each other;
/// parent and child objects do.
class Physics2D final : public WorldService {
public:
    explicit Physics2D(World& world);
    ~Physics2D() override;
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    /// Finds the touching pairs and reports begins and ends. The frame loop calls it once per
    /// fixed step (or once a frame, see SetContactsEachFrame); call it directly only to step
    /// physics outside the loop.
    void Step();
    /// When on, contacts are found once every frame, right after its fixed steps and before
    /// Update, instead of in each fixed step (default off). A frame then judges what its own
    /// input moved, whatever the frame rate: at 120 frames a second a 50 Hz step would leave
    /// most frames without one.
    void SetContactsEachFrame(bool on) { eachFrame = on; }
    bool ContactsEachFrame() const { return eachFrame; }

    /// The enabled colliders whose box contains `point` (world units), on layers in `layerMask`.
    std::vector<Collider2D*> OverlapPoint(Vector2 point, std::uint32_t layerMask = Layers::AllLayers) const;

    /// Colliders taking part now (enabled, on active objects).
    std::size_t ColliderCount() const { return colliders.size(); }
    /// Pairs touching as of the last step.
    std::size_t ContactCount() const { return contacts.size(); }

private:
    friend class Collider2D;
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    void EndContactsNow(Collider2D& collider);

    struct Proxy {
        Bounds2D box;
        Collider2D* collider;
        const GameObject* object;
        std::uint32_t layerBit;
        std::uint32_t collidesWith;
        bool trigger;
    };
    struct Contact {
        std::uint64_t key; // the two colliders' slots, lower first: the sort order
        Handle<Collider2D> a, b;
        std::uint32_t enableA, enableB;
    };
    struct Report {
        bool begin;
        Handle<Collider2D> a, b;
    };

    void BuildProxies();
    void FindPairs();
    void MergeContacts();
    void Deliver(const Report& report);

    World& world;
    int hookId;
    int frameHookId;
    bool eachFrame = false;
    std::vector<Handle<Collider2D>> colliders;
    // Kept between steps so that a steady scene allocates nothing.
    std::vector<Proxy> proxies;
    std::vector<Contact> pairs;
    std::vector<Contact> contacts;
    std::vector<Contact> nextContacts;
    std::vector<Report> reports;
};

} // namespace engine
