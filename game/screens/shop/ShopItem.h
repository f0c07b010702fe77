#pragma once

#include "game/ui/Forward.h"

#include "engine/base/Relay.h"
#include "game/core/Enums.h"

#include <memory>

namespace engine {
struct SkeletonData;
class SkeletonGraphic;
} // namespace engine

namespace game {

class EventGlobalManager;

/// What a gun cell and a skin cell have in common: the name, the locked face (price, buy with gold,
/// the reward button) and the owned face (use, the in-use marker), and an animated preview.
/// While enabled a cell follows gold changes (its buy button) and its own kind's equip event.
class ShopItem : public engine::Component {
public:
    /// How a kind of item celebrates and reports a purchase: the preview's animation, and the
    /// analytics event with the field that names the item.
    struct PurchaseNames {
        const char* animation;
        const char* event;
        const char* field;
    };

    /// A card background: fill, gradient top and outline.
    struct CardLook {
        engine::Color color;
        engine::Color gradientTo;
        engine::Color outline;
    };

    /// Card backgrounds by state: 0 locked, 1 owned, 2 in use.
    std::array<CardLook, 3> looks{
        {{engine::Color::Hex(0x1a1230), engine::Color::Hex(0x2a1d4f), engine::Color::Hex(0x4a3a80)},
         {engine::Color::Hex(0x22163f), engine::Color::Hex(0x3a2670), engine::Color::Hex(0x8a6cf0)},
         {engine::Color::Hex(0x5a2a1a), engine::Color::Hex(0x8a4a1c), engine::Color::Hex(0xffc15e)}}};

    // Parts, bound by name when the cell wakes.
    /// The card behind the cell, coloured by state.
    engine::Handle<engine::Image> Card;
    engine::Handle<engine::Text> NameLb;
    engine::Handle<engine::Text> txtBuyState;
    engine::Handle<engine::Text> txtBuyCost;
    engine::Handle<engine::Button> btnBuy;
    /// The reward button; calls OnBuyAds.
    engine::Handle<engine::Button> btnAds;
    engine::Handle<engine::Button> btnUse;
    engine::Handle<engine::GameObject> usingObj;
    engine::Handle<engine::GameObject> groupLock;
    engine::Handle<engine::GameObject> groupUnlock;

    /// The item is owned (as of the last binding or purchase).
    bool isUnlock = false;

    /// The use button: equip or wear an owned item; nothing on a locked one.
    virtual void Use() = 0;
    /// The buy button: pays the gold price of the locked item, which becomes owned and in use;
    /// "Not enough gold!" when the gold does not cover it; nothing on an owned item.
    void OnClickBuy();
    /// The reward button: one step towards (or the whole of) unlocking a locked item.
    void OnBuyAds();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The path of the preview below the cell ("Preview/Gun").
    virtual const char* PreviewPath() const = 0;
    /// The event after which every cell re-reads what is in use.
    virtual engine::Relay<>& UseageEvent(EventGlobalManager& hub) const = 0;
    /// Shows the in-use marker or the use button from the record.
    virtual void UpdateUseage() = 0;
    /// The gold price of the bound item; negative while nothing is bound.
    virtual int Price() const = 0;
    /// The bound item's identifier as the purchase event names it ("Popper").
    virtual std::string ItemId() const = 0;
    /// The bound item becomes owned and in use; the caller has taken any gold.
    virtual void Unlock() = 0;
    /// One reward press on the bound locked item, with the reward offer's `result`.
    virtual void OnCompleteAds(int result) = 0;

    /// Names of this kind ("action", "BuyGun", "GunName").
    virtual PurchaseNames Purchase() const = 0;
    /// Plays the kind's animation on the preview, back to idle after `seconds`.
    void Celebrate(float seconds);
    /// Celebrates for `seconds` and logs the purchase of the bound item.
    void CelebratePurchase(float seconds);

    /// The bound item's `name` and `look` (the preview), then its owned face and what is in use
    /// when `owned`, else the locked face with the buy state of Price().
    void ShowItem(const std::string& name, const std::shared_ptr<const engine::SkeletonData>& look,
                  bool owned);
    /// The owned face when `owned`, else the locked one.
    void ShowOwned(bool owned);
    /// "UNLOCK" and a usable buy button when the gold covers `price`, else "OUT OF COIN"; the price.
    void ShowBuyState(int price);
    /// The in-use marker when `inUse`, else the use button.
    void ShowInUse(bool inUse);
    /// `data` into the preview, started anew on a looping "idle"; nothing without data.
    void ShowPreview(const std::shared_ptr<const engine::SkeletonData>& data);

    /// The preview view (bound in Awake).
    engine::Handle<engine::SkeletonGraphic> preview;

    /// Plays a shop sound.
    static void PlaySound(TYPE_SOUND sound);
    /// Saves the record at once.
    static void SaveRecord();
    /// Tells every cell of this kind that what is in use changed (UseageEvent).
    void AnnounceUseage() const;

private:
    // Gold changed elsewhere in the shop: a locked cell re-checks what it can afford.
    void RefreshBuyState();
    void ShowLook();
    bool shownInUse = false;
    bool subscribed = false;
};

} // namespace game
