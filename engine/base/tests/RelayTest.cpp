/*
 * Pins down the order, identity and re-entrancy rules of Relay. Listeners are either a target with
 * a member function or a callable under a key address, and most tests read the outcome from a log
 * of strings whose order shows the call order. The later tests change the listener list from
 * inside a running Dispatch.
 */
#include "engine/base/Relay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Relay;

namespace {
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnEvent(int value) { log->push_back(name + std::to_string(value)); }
    void OnOther(int value) { log->push_back(name + "other" + std::to_string(value)); }
};
} // namespace

TEST(Relay, NewestListenerFirstAndDuplicatesRefused) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Relay<int> relay;
    EXPECT_TRUE(relay.AddListener(&a, &Listener::OnEvent));
    EXPECT_TRUE(relay.AddListener(&b, &Listener::OnEvent));
    EXPECT_FALSE(relay.AddListener(&a, &Listener::OnEvent));
    EXPECT_TRUE(relay.AddListener(&a, &Listener::OnOther)); // same target, other method
    relay.Dispatch(1);
    // Added as a1, b1, aother1 and called in reverse; the refused duplicate leaves no second "a1".
    EXPECT_EQ(log, (std::vector<std::string>{"aother1", "b1", "a1"}));
}

TEST(Relay, RemoveTakesOutOnlyThatPair) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    Relay<int> relay;
    relay.AddListener(&a, &Listener::OnEvent);
    relay.AddListener(&b, &Listener::OnEvent);
    EXPECT_TRUE(relay.RemoveListener(&a, &Listener::OnEvent));
    EXPECT_FALSE(relay.RemoveListener(&a, &Listener::OnEvent));
    relay.Dispatch(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b2"}));
}

// The remover was added last, so it runs first and can take out `late` before its turn comes.
TEST(Relay, ChangesDuringDispatchTakeEffectSafely) {
    Relay<> relay;
    std::vector<std::string> log;
    int late = 0;
    relay.AddListener(&late, [&] { log.push_back("first-added"); });
    relay.AddListener(&log, [&] {
        log.push_back("remover");
        relay.RemoveListener(&late);                                // not called after removal
        relay.AddListener(&relay, [&] { log.push_back("added"); }); // not called by this dispatch
    });
    relay.Dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"remover"}));
    relay.Dispatch();
    // In the second dispatch "added" is the newer one and runs first. The remover then tries to
    // add under the same &relay key again, which is refused, so the list does not grow.
    EXPECT_EQ(log, (std::vector<std::string>{"remover", "added", "remover"}));
}

TEST(Relay, KeyedCallablesRefuseTheirKeyTwice) {
    Relay<> relay;
    int calls = 0;
    int key = 0;
    EXPECT_TRUE(relay.AddListener(&key, [&] { ++calls; }));
    // Adds 100 rather than 1, so a wrongly kept or swapped callable would show in the total.
    EXPECT_FALSE(relay.AddListener(&key, [&] { calls += 100; }));
    relay.Dispatch();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(relay.ListenerCount(), 1);
}

// A listener that adds many others while it runs (the list grows and moves) and then removes
// itself still finishes its own call with its own state.
TEST(Relay, ListenerRunningWhileTheListGrowsKeepsItsState) {
    Relay<int> relay;
    std::vector<std::string> log;
    const std::string tag = "grower";
    const int self = 0;
    // Sized up front, so the 64 element addresses stay distinct and valid as keys.
    std::vector<int> keys(64);
    relay.AddListener(&self, [&, tag](int v) {
        for (int& k : keys) {
            relay.AddListener(&k, [&log](int w) { log.push_back("late" + std::to_string(w)); });
        }
        relay.RemoveListener(&self);
        log.push_back(tag + std::to_string(v)); // its own capture, after the list moved
    });
    relay.Dispatch(7);
    EXPECT_EQ(log, (std::vector<std::string>{"grower7"})); // those added during it wait
    log.clear();
    relay.Dispatch(8);
    // The grower removed itself, so of 65 listeners only the 64 late ones are left to log.
    EXPECT_EQ(log.size(), 64u);
    EXPECT_EQ(relay.ListenerCount(), 64);
}
