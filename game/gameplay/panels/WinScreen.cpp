/*
 * Books a won match, shows it, and pays its gold when the player picks a way on. Show makes the
 * panel and passes the result to OnAppear, which keeps the bests, works out the gold, prepares the
 * next play and saves. The buttons share isAddGold, which lets the gold be paid once, and
 * nextPressed, which stops the delayed way back to the menu after a way forward was chosen. What
 * is played next travels through the static Context, so it has to be set before PlayScreen::Show.
 */
#include "game/gameplay/panels/WinScreen.h"

#include "game/gameplay/panels/MatchResults.h"

#include "game/content/ConfigManager.h"
#include "game/core/Context.h"
#include "game/core/EventGlobalManager.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/ImportedSongPlay.h"
#include "game/gameplay/panels/MatchAnalytics.h"
#include "game/gameplay/panels/MatchRandom.h"
#include "game/gameplay/panels/MenuRoutes.h"
#include "game/gameplay/panels/PanelParts.h"
#include "game/gameplay/panels/PlayScreen.h"
#include "game/gameplay/panels/WinRules.h"
#include "game/progress/Database.h"
#include "game/progress/GameManager.h"
#include "game/progress/SaveLimits.h"
#include "game/songs/MySongs.h"
#include "game/ui/GUIManager.h"
#include "game/ui/Utils.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// Null when there is no manager or it holds no record yet. The pointer leads into the manager's
// own data, so it is fetched again for each use and not stored.
GameData* LiveRecord() {
    GameManager* manager = Singleton<GameManager>::Instance();
    return manager && manager->Data ? &*manager->Data : nullptr;
}

void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) {
        t->SetText(value);
    }
}

} // namespace

void WinScreen::Show(int score, float perfect) {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    auto* screen = gui ? dynamic_cast<WinScreen*>(gui->NewPanel(UI_PANEL::WinScreen)) : nullptr;
    // Without the panel OnAppear does not run, so the win is neither counted nor kept as a best.
    if (!screen) {
        engine::Log::Error("WinScreen: no panel template for WinScreen (assets/panels/WinScreen.json)");
        return;
    }
    screen->OnAppear(score, perfect);
}

void WinScreen::Awake() {
    UIPanel::Awake();
    txtGoldTotal = FindPart<engine::Text>(*this, "Top/GoldTotal/txtGoldTotal");
    txtScore = FindPart<engine::Text>(*this, "Card/txtScore");
    txtGold = FindPart<engine::Text>(*this, "Card/Gold/txtGold");
    txtPerfect = FindPart<engine::Text>(*this, "Card/txtPerfect");
    imgPerfect = FindPart<engine::Image>(*this, "Card/Rank");
    txtRank = FindPart<engine::Text>(*this, "Card/Rank/txtRank");
    btnAds = BindButton(*this, "ButtonAds", [this] { ButtonAds(); });
    btnNext = BindButton(*this, "ButtonNext", [this] { ButtonNext(); });
    btnClose = BindButton(*this, "ButtonMainMenu", [this] { ButtonMainMenu(); });
    btnReplay = BindButton(*this, "ButtonReplay", [this] { ButtonReplay(); });
    txtCounts = FindPart<engine::Text>(*this, "Stats/txtCounts");
    txtCombo = FindPart<engine::Text>(*this, "Stats/txtCombo");
    txtTiming = FindPart<engine::Text>(*this, "Stats/txtTiming");
    // The marker is optional: without it imgAds stays empty and PrepareNext skips it.
    if (engine::Transform* marker = GetTransform().Find("ButtonNext/imgAds")) {
        imgAds = &marker->GetGameObject();
    }
}

void WinScreen::OnAppear(int score, float perfect) {
    // A repeated call on a screen already set up would count the same win twice.
    if (isInited) {
        return;
    }
    UIPanel::OnAppear();
    AudioAssistant::Shot(TYPE_SOUND::WIN);
    // If the panel is used for another win, a flag left true would keep the new gold from being
    // paid.
    isAddGold = false;
    nextPressed = false;
    MenuRoutes& routes = MenuRoutes::Current();
    // BF here means that no date unlock is waiting. The second argument is 1 after a Normal match
    // and 2 after any other difficulty.
    if (Context::WillShowDateUnlock != Vexa_Character::BF && routes.showDate) {
        routes.showDate(Context::WillShowDateUnlock, Context::selectedDiff == Difficult::NORMAL ? 1 : 2);
    }
    SetText(txtScore, Utils::ToFormatString(score));

    ConfigManager* config = Singleton<ConfigManager>::Instance();
    weekConfig = config ? config->GetWeek(Context::selectedWeek) : nullptr;
    songConfig = config ? config->GetSong(Context::selectedSong) : nullptr;
    rank = WinRules::GetTypePerfect(perfect);

    GameData* data = LiveRecord();
    // An imported song's best result has its own store; the save's lists are the catalogue's.
    const bool imported = ImportedSongPlay::Active();
    // Practice is tested before imported, both here and for the gold, so a slowed imported song
    // keeps no best either.
    const bool practice = ImportedSongPlay::Practice();
    if (practice) {
        // A slowed song is practice: no best, no gold, nothing of the save changes.
    } else if (imported) {
        songs::MySongs::RecordBest(ImportedSongPlay::id, Context::selectedDiff, score, rank);
    } else if (data) {
        WinRules::RecordBest(
            *data, Context::modePlay, Context::selectedDiff,
            WinRules::ResultIndex(Context::modePlay, Context::selectedSong, Context::selectedWeek), score,
            rank);
    }
    // The total is shown without this win's gold, which is added when a button collects it.
    const int goldTotal = data ? data->Gold : 0;
    SetText(txtGoldTotal, std::to_string(goldTotal));
    const GunConfig* gun = config && data ? config->GetGun(data->CurrentGun) : nullptr;
    // With a reward of 120 and a gun bonus of 30, practice pays 0, an imported song pays 30 and a
    // catalogue song in free play pays 150.
    gold = practice   ? 0
           : imported ? (gun ? gun->GoldAdd : 0)
           : config
               ? WinRules::GoldEarned(*config, Context::modePlay, Context::selectedDiff,
                                      Context::selectedSong, Context::selectedWeek, gun ? gun->GoldAdd : 0)
               : 0;
    SetText(txtGold, "+" + std::to_string(gold));

    // GetTypePerfect returns 1 to 6, which fits the seven entries, so the index needs no check.
    const RankLook& look = sprPerfect[static_cast<std::size_t>(rank)];
    if (engine::Image* badge = imgPerfect.Get()) {
        badge->SetColor(look.color);
        badge->gradient.to = Lerp(look.color, engine::Color::White(), 0.45f);
    }
    SetText(txtRank, look.letter);
    // One line where the rank's text goes; the free-play screen says it in full before the match.
    SetText(txtPerfect, practice ? "Practice: not saved" : WinRules::PerfectText(perfect));
    MatchResults::Fill(txtCounts.Get(), txtCombo.Get(), txtTiming.Get());

    // An earlier ButtonAds may have hidden its button and left others disabled, so the full set is
    // restored here.
    SetPartActive(btnAds.Get(), true);
    SetPartActive(btnNext.Get(), true);
    SetButtonsInteractable(true);
    SetPartActive(btnClose.Get(), false);
    // A timer still running from an earlier win would bring up the close button before its 4
    // seconds are over.
    StopRoutine(cor);
    cor = Context::IECallback(*this, CloseDelay, [this] {
        // The screen may have been left while the timer ran.
        if (IsActiveAndEnabled()) {
            SetPartActive(btnClose.Get(), true);
        }
    });
    // Chosen once as the screen opens, so in endless mode the random draw is settled before the
    // next button is pressed.
    PrepareNext();

    if (Context::modePlay != MODE_PLAY::ENDLESS_MODE) {
        MatchAnalytics::LogSong("WinSong", MatchAnalytics::CurrentName(), Context::modePlay,
                                Context::selectedDiff);
    }
    if (data && !practice) {
        data->PlayCount = SaturatingAdd(data->PlayCount, 1);
        // The rating popup is a later part of the game: until it exists the first win is not
        // marked as shown, so the popup still comes once it does.
        if (!data->IsShowRate && data->PlayCount > 0 && routes.showRate) {
            data->IsShowRate = true;
            routes.showRate();
        }
        // Rank 6 means a perfect ratio of at least 0.9.
        if (rank == 6) {
            if (GameManager* manager = Singleton<GameManager>::Instance()) {
                manager->ProgressQuest(Vexa_DailyQuest::GainSRank, 1, true);
            }
        }
        // One save covers the best result, the win count, the rating mark and the quest progress,
        // so it has to come after them all.
        Database::SaveData();
    }
    MatchAnalytics::LogEngage(true);
}

void WinScreen::PrepareNext() {
    ConfigManager* config = Singleton<ConfigManager>::Instance();
    GameData* data = LiveRecord();
    // The caches then keep their earlier values; a fresh panel has week 0 and the tutorial.
    if (!config || !data) {
        return;
    }
    WinRules::NextPlay next;
    switch (Context::modePlay) {
    case MODE_PLAY::STORY_MODE:
        next = WinRules::NextWeek(*config, *data, Context::selectedWeek);
        break;
    case MODE_PLAY::FREE_PLAY:
        next = WinRules::NextSong(*config, *data, Context::selectedSong);
        break;
    default:
        next = WinRules::RandomNextSong(*config, MatchRandomRange);
        break;
    }
    nextWeekCache = next.week;
    nextSongCache = next.song;
    isUnlockNextSong = next.unlocked;
    if (engine::GameObject* marker = imgAds.Get()) {
        marker->SetActive(!next.unlocked);
    }
}

void WinScreen::SetButtonsInteractable(bool on) {
    for (engine::Button* b : {btnAds.Get(), btnClose.Get(), btnNext.Get(), btnReplay.Get()}) {
        if (b) {
            b->interactable = on;
        }
    }
}

// Pays the gold and lets both texts count. With 1000 gold and a win of 150, the win's text runs
// from 150 to 0 while the total runs from 1000 to 1150. The old amount is read first, since the
// payment changes it.
void WinScreen::CollectGold(int amount) {
    GameData* data = LiveRecord();
    const int before = data ? data->Gold : 0;
    if (engine::Text* t = txtGold.Get()) {
        Utils::ChangeText(*t, amount, 0, 1, 0);
    }
    if (engine::Text* t = txtGoldTotal.Get()) {
        Utils::ChangeText(*t, before, SaturatingAdd(before, amount), 1, 0);
    }
    if (data) {
        data->Gold = SaturatingAdd(data->Gold, amount);
        Database::SaveData();
        if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
            // Sent after the payment, so listeners that read the record find the new amount.
            hub->OnUpdateGold.Dispatch();
        }
    }
}

void WinScreen::ButtonMainMenu() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    StopRoutine(cor);
    SetButtonsInteractable(false);
    // After tripling the gold is already paid, so the way back is taken without the 2 second wait.
    if (isAddGold) {
        BackToLastScreen();
        return;
    }
    isAddGold = true;
    CollectGold(gold);
    Context::IECallback(*this, CollectDelay, [this] { BackToLastScreen(); });
}

void WinScreen::ButtonAds() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    if (isAddGold) {
        return;
    }
    // The reward gate passes at once: no advertisement is shown.
    StopRoutine(cor);
    isAddGold = true;
    SetPartActive(btnAds.Get(), false);
    // Adding with a limit twice triples the gold, 150 to 450, where a plain multiplication by 3
    // could overflow.
    gold = SaturatingAdd(SaturatingAdd(gold, gold), gold);
    CollectGold(gold);
    if (Context::modePlay == MODE_PLAY::FREE_PLAY) {
        for (engine::Button* b : {btnAds.Get(), btnClose.Get()}) {
            if (b) {
                b->interactable = false;
            }
        }
        // The next button stays open; once pressed, the way back is not taken as well.
        Context::IECallback(*this, CollectDelay, [this] {
            if (!nextPressed) {
                BackToLastScreen();
            }
        });
    }
}

void WinScreen::ButtonNext() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    // Set before the check below, because the case it matters for is the one where ButtonAds has
    // paid already and its way back is still waiting.
    nextPressed = true;
    if (isAddGold) {
        OnNext();
        return;
    }
    isAddGold = true;
    SetButtonsInteractable(false);
    CollectGold(gold);
    Context::IECallback(*this, CollectDelay, [this] { OnNext(); });
}

void WinScreen::ButtonReplay() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    nextPressed = true; // the tripled gold's way back to the menu is not taken as well
    if (isAddGold) {
        OnReplay();
        return;
    }
    isAddGold = true;
    SetButtonsInteractable(false);
    CollectGold(gold);
    Context::IECallback(*this, CollectDelay, [this] { OnReplay(); });
}

// The same play again, started as the menus start one; a story week starts over from its first
// song (the match moved the selected song along the week).
void WinScreen::OnReplay() {
    if (Context::modePlay == MODE_PLAY::STORY_MODE) {
        // Uses the week looked up when the screen opened. A week of two songs that ended on its
        // second starts again at its first.
        if (const WeekConfig* week = weekConfig; week && !week->ListSongs.empty()) {
            Context::selectedSong = week->ListSongs.front();
        }
    }
    MatchAnalytics::LogSong("PlaySong", MatchAnalytics::CurrentName(), Context::modePlay,
                            Context::selectedDiff);
    // The play screen is up before OnStartPlay goes out, so listeners find the new match in place.
    PlayScreen::Show(true);
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        hub->OnStartPlay.Dispatch();
    }
    if (AudioAssistant* audio = AudioAssistant::instance.Get()) {
        audio->StopBackgroundMusic();
    }
}

void WinScreen::BackToLastScreen() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    MenuRoutes::ShowMenuOfMode();
}

void WinScreen::OnNext() {
    if (Context::modePlay == MODE_PLAY::STORY_MODE) {
        // In story mode the week has to move on together with the song; the other modes change
        // just the song.
        Context::selectedWeek = nextWeekCache;
        MatchAnalytics::LogSong("PlaySong", ToString(nextWeekCache), MODE_PLAY::STORY_MODE,
                                Context::selectedDiff);
    } else {
        MatchAnalytics::LogSong("PlaySong", ToString(nextSongCache), MODE_PLAY::FREE_PLAY,
                                Context::selectedDiff);
    }
    // Has to come before PlayScreen::Show, which is not handed a song and so can learn it only
    // from outside the call.
    Context::selectedSong = nextSongCache;
    PlayScreen::Show(true);
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        hub->OnStartPlay.Dispatch();
    }
    if (AudioAssistant* audio = AudioAssistant::instance.Get()) {
        audio->StopBackgroundMusic();
    }
}

} // namespace game
