#pragma once

#include "engine/base/Relay.h"
#include "game/core/Enums.h"
#include "game/core/Singleton.h"

namespace game {

/// The global event hub: one relay per cross-cutting notification, created with the manager and
/// living as long as it does. Listeners are refused when already registered; a dispatch calls
/// the newest listener first, synchronously.
class EventGlobalManager : public Singleton<EventGlobalManager> {
public:
    static constexpr const char* TypeName = "EventGlobalManager";

    /// A scene load begins.
    engine::Relay<> OnStartLoadScene;
    /// A scene load has completed.
    engine::Relay<> OnFinishLoadScene;
    /// A match is to start with the choice in the play context.
    engine::Relay<> OnStartPlay;
    /// The match ends; true (isPause) keeps the song paused for a possible continue, false stops it.
    engine::Relay<bool> OnEndPlay;
    /// Leave the match for the menus.
    engine::Relay<> OnBackToMenu;
    /// Show (true) or hide (false) the target, gun and score effect.
    engine::Relay<bool> OnActiveTarget;
    /// Play the score effect.
    engine::Relay<> OnActiveEffectScore;
    /// Continue the lost match.
    engine::Relay<> OnContinue;
    /// Start the bonus effect of the lane type given.
    engine::Relay<int> OnStartEffectBonus;
    /// Stop the bonus effects.
    engine::Relay<> OnEndEffectBonus;
    /// The player's gold changed.
    engine::Relay<> OnUpdateGold;
    /// The player's life count changed.
    engine::Relay<> OnUpdateLife;
    /// A volume setting changed.
    engine::Relay<Setting> OnUpdateSoundMusic;
    /// The equipped or owned guns changed.
    engine::Relay<> OnUpdateCurrentGun;
    /// The worn or owned skins changed.
    engine::Relay<> OnUpdateCurrentSkin;
    /// The one-minute mark of the game run has passed.
    engine::Relay<> UpdatePerMinute;
};

} // namespace game
