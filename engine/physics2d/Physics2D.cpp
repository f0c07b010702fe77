#include "engine/physics2d/Physics2D.h"

#include "engine/object/ComponentEvents.h"
#include "engine/object/GameObject.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

std::uint64_t PairKey(ObjectId a, ObjectId b) {
    return (static_cast<std::uint64_t>(a.index) << 32) | b.index;
}

// Tells the enabled components of `self`'s object that its contact with `other` began or ended.
void Tell(const Handle<Collider2D>& self, const Handle<Collider2D>& other, bool begin) {
    Collider2D* mine = self.Get();
    if (!mine || !other) {
        return;
    }
    const Handle<GameObject> object(mine->GetGameObject());
    // By index and re-checked: a hook may add components, or disable and destroy things.
    for (std::size_t i = 0; object && i < object->Components().size(); ++i) {
        GameObject& go = *object;
        Collider2D* theirs = other.Get();
        // Inactive covers an object in the middle of its destruction; one only marked for
        // destruction at the end of the frame still hears, as it still takes part.
        if (!theirs || !go.IsActiveInHierarchy()) {
            return;
        }
        Component& c = *go.Components()[i];
        if (!c.IsActiveAndEnabled()) {
            continue;
        }
        if (begin) {
            ComponentEvents::TriggerEnter(c, *theirs);
        } else {
            ComponentEvents::TriggerExit(c, *theirs);
        }
    }
}

} // namespace

Physics2D::Physics2D(World& world_) : world(world_) {
    hookId = world.AddPhaseHook(FramePhase::Physics, [this] {
        if (!eachFrame) {
            Step();
        }
    });
    frameHookId = world.AddPhaseHook(FramePhase::AfterFixedSteps, [this] {
        if (eachFrame) {
            Step();
        }
    });
}

Physics2D::~Physics2D() {
    world.RemovePhaseHook(frameHookId);
    world.RemovePhaseHook(hookId);
}

void Physics2D::Register(Collider2D& collider) {
    if (collider.physicsIndex >= 0) {
        return;
    }
    collider.physicsIndex = static_cast<int>(colliders.size());
    colliders.emplace_back(collider);
    // A step's lists have room for every collider (a contact each, its begin and end reported)
    // as the list of colliders grows, so the first touches after a quiet stretch (notes reaching
    // the target mid-match) find it made.
    const std::size_t room = colliders.capacity();
    for (std::vector<Contact>* list : {&pairs, &contacts, &nextContacts}) {
        if (list->capacity() < room) {
            list->reserve(room);
        }
    }
    if (proxies.capacity() < room) {
        proxies.reserve(room);
    }
    if (reports.capacity() < 2 * room) {
        reports.reserve(2 * room);
    }
}

void Physics2D::Unregister(Collider2D& collider) {
    // Its contacts stay until the next step, which sees the pair gone and reports the end.
    const int index = collider.physicsIndex;
    if (index < 0) {
        return;
    }
    collider.physicsIndex = -1;
    const auto slot = static_cast<std::size_t>(index);
    if (slot + 1 != colliders.size()) {
        colliders[slot] = colliders.back();
        if (Collider2D* moved = colliders[slot].Get()) {
            moved->physicsIndex = index;
        }
    }
    colliders.pop_back();
}

void Physics2D::EndContactsNow(Collider2D& collider) {
    Unregister(collider);
    const ObjectId id = collider.Id();
    std::vector<Report> ended;
    std::erase_if(contacts, [&](const Contact& c) {
        if (c.a.Id() != id && c.b.Id() != id) {
            return false;
        }
        ended.push_back({false, c.a, c.b});
        return true;
    });
    for (const Report& r : ended) {
        Deliver(r);
    }
}

void Physics2D::Step() {
    BuildProxies();
    FindPairs();
    MergeContacts();
    // Hooks run only now, on a finished contact list: they may move, enable, disable or destroy
    // colliders without disturbing this step.
    for (std::size_t i = 0; i < reports.size(); ++i) {
        Deliver(reports[i]);
    }
    reports.clear();
}

void Physics2D::BuildProxies() {
    proxies.clear();
    for (std::size_t i = 0; i < colliders.size();) {
        Collider2D* c = colliders[i].Get();
        if (!c) {
            // Cannot happen while colliders unregister on disable; dropped rather than touched.
            colliders[i] = colliders.back();
            colliders.pop_back();
            if (Collider2D* moved = i < colliders.size() ? colliders[i].Get() : nullptr) {
                moved->physicsIndex = static_cast<int>(i);
            }
            continue;
        }
        ++i;
        const GameObject& go = c->GetGameObject();
        if (go.layer < 0 || go.layer >= Layers::Count) {
            continue; // an unnamed slot outside the table meets nothing
        }
        proxies.push_back(
            {c->WorldBounds(), c, &go, 1u << go.layer, Layers::CollisionMask(go.layer), c->isTrigger});
    }
}

void Physics2D::FindPairs() {
    pairs.clear();
    std::sort(proxies.begin(), proxies.end(),
              [](const Proxy& l, const Proxy& r) { return l.box.min.x < r.box.min.x; });
    // Sweep along x: only boxes that start before this one ends can overlap it.
    const std::size_t n = proxies.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Proxy& p = proxies[i];
        for (std::size_t j = i + 1; j < n && proxies[j].box.min.x <= p.box.max.x; ++j) {
            const Proxy& q = proxies[j];
            if (q.box.min.y > p.box.max.y || p.box.min.y > q.box.max.y || p.object == q.object ||
                !(p.trigger || q.trigger) || !(p.collidesWith & q.layerBit)) {
                continue;
            }
            Collider2D* a = p.collider;
            Collider2D* b = q.collider;
            if (b->Id().index < a->Id().index) {
                std::swap(a, b);
            }
            pairs.push_back({PairKey(a->Id(), b->Id()), Handle<Collider2D>(a), Handle<Collider2D>(b),
                             a->enableCount, b->enableCount});
        }
    }
    std::sort(pairs.begin(), pairs.end(), [](const Contact& l, const Contact& r) { return l.key < r.key; });
}

void Physics2D::MergeContacts() {
    // Both lists are sorted by key: one pass tells kept, begun and ended pairs apart.
    nextContacts.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    auto end = [&](const Contact& c) { reports.push_back({false, c.a, c.b}); };
    auto begin = [&](const Contact& p) {
        nextContacts.push_back(p);
        reports.push_back({true, p.a, p.b});
    };
    while (i < contacts.size() || j < pairs.size()) {
        if (j == pairs.size() || (i < contacts.size() && contacts[i].key < pairs[j].key)) {
            end(contacts[i++]);
        } else if (i == contacts.size() || pairs[j].key < contacts[i].key) {
            begin(pairs[j++]);
        } else {
            const Contact& old = contacts[i++];
            const Contact& now = pairs[j++];
            if (old.enableA == now.enableA && old.enableB == now.enableB) {
                nextContacts.push_back(old);
            } else {
                end(old); // a collider was switched off and on again since the last step
                begin(now);
            }
        }
    }
    std::swap(contacts, nextContacts);
}

void Physics2D::Deliver(const Report& r) {
    Tell(r.a, r.b, r.begin);
    Tell(r.b, r.a, r.begin);
}

std::vector<Collider2D*> Physics2D::OverlapPoint(Vector2 point, std::uint32_t layerMask) const {
    std::vector<Collider2D*> found;
    for (const auto& handle : colliders) {
        Collider2D* c = handle.Get();
        if (!c) {
            continue;
        }
        const int layer = c->GetGameObject().layer;
        if (layer >= 0 && layer < Layers::Count && ((layerMask >> layer) & 1u) &&
            c->WorldBounds().Contains(point)) {
            found.push_back(c);
        }
    }
    return found;
}

} // namespace engine
