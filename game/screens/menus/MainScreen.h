#pragma once

#include "game/ui/UIPanel.h"

#include "engine/object/Handle.h"

namespace engine {
class GameObject;
class SkeletonGraphic;
class Text;
} // namespace engine

namespace game {

struct GameData;
class DateTime;

/// The hub of the menus: gold and lives, three badges for things to collect, the girlfriend in her
/// current skin, and the buttons to play, the shops, quests, daily reward, lucky wheel, lives,
/// settings and dating.
class MainScreen : public engine::Cloneable<MainScreen, UIPanel> {
public:
    /// Set by every Show and never cleared, so the badges of a hidden screen can be refreshed.
    static inline engine::Handle<MainScreen> Instance;
    /// Hours after a free spin before the lucky badge shows again.
    static constexpr int LuckyWheelHours = 2;

    // Parts, bound by name when the screen wakes.
    engine::Handle<engine::Text> txtGold;
    engine::Handle<engine::Text> txtLife;
    engine::Handle<engine::GameObject> notiLogin;
    engine::Handle<engine::GameObject> notiLucky;
    engine::Handle<engine::GameObject> notiQuest;
    engine::Handle<engine::SkeletonGraphic> girl;

    UI_PANEL GetID() const override { return UI_PANEL::MainScreen; }
    /// Opens the main screen and fills it.
    static void Show();
    /// The appearance (unless already initialised), then Init.
    void OnAppear(float dismissTimer = 0) override;
    /// Recomputes the login, lucky-wheel and quest badges from the record and the unbiased clock.
    void UpdateNotification();
    /// Counts the gold label from what it shows to the record's gold in 1 s.
    void UpdateGold();
    /// The lives label at once.
    void UpdateLife();
    void RegisterEvent() override;
    void UnregisterEvent() override;

    // Button handlers (the buttons carry these names).
    void OnClickPlay();
    void OnClickShop();
    void OnClickQuest();
    void OnClickReward();
    void OnClickLucky();
    void OnClickBuyLife();
    void OnClickSetting();
    void OnClickDate();

    /// The badges' rules, from a record and the unbiased clock's now (UTC).
    static bool ShowsLucky(const GameData& data, const DateTime& now);
    static bool ShowsLogin(const GameData& data, const DateTime& now);
    static bool ShowsQuest(const GameData& data);

protected:
    void Awake() override;
    void Update() override;

private:
    void Init();
    void ShowGirlfriend();
};

} // namespace game
