/*
 * Runs the match display: gameplay calls arrive through the MatchHooks entries, update the tally,
 * and the result goes to the score text, progress bar, hearts and singers. Show stores the panel
 * in Instance, where the hooks look it up, and then OnAppear runs Init. Init has to load the song
 * before the rest of the stage, because the opponent, the player's character, the date unlock and
 * the girlfriend are chosen from currentSong. A miss that costs the last heart announces the end
 * of play and opens the lose screen, and OnWin opens nothing while the tally is marked as lost.
 */
#include "game/gameplay/panels/PlayScreen.h"

#include "game/gameplay/MatchJudgements.h"
#include "game/gameplay/MatchSettings.h"

#include "game/content/ConfigManager.h"
#include "game/core/Context.h"
#include "game/core/EventGlobalManager.h"
#include "game/core/SimplePool.h"
#include "game/core/ZelVibrate.h"
#include "game/gameplay/AudioAssistant.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/GameplayController.h"
#include "game/gameplay/MatchHooks.h"
#include "game/gameplay/ObjectPerfect.h"
#include "game/gameplay/PlayerRecord.h"
#include "game/gameplay/panels/HeartRow.h"
#include "game/gameplay/panels/LoseScreen.h"
#include "game/gameplay/panels/PanelParts.h"
#include "game/gameplay/panels/PopupPause.h"
#include "game/gameplay/panels/PopupStart.h"
#include "game/gameplay/panels/WinScreen.h"
#include "game/progress/GameManager.h"
#include "game/ui/GUIManager.h"
#include "game/ui/PopupWarning.h"
#include "game/ui/Utils.h"

#include "engine/object/GameObject.h"
#include "engine/object/World.h"
#include "engine/render/SceneRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// Every grade's word, kept ready at the grade popup's size while none shows: the first grade of
// a match, or one after a long quiet stretch, rasterises nothing.
void KeepGradeWordsReady(const void* target, engine::Painter& painter, const engine::Camera2D& camera) {
    // `target` is the `this` that Init put into the collected item, so the cast back is valid as
    // long as OnDestroy removes the collector. The words come from the template, so no spawned
    // popup is needed.
    const ObjectPerfect* grade = static_cast<const PlayScreen*>(target)->objStateTemplate.Get();
    const WorldLabel* label = grade ? grade->image.Get() : nullptr;
    if (!label) {
        return;
    }
    for (const GradeLook& look : grade->lsSprite) {
        label->KeepReady(painter, camera, look.text);
    }
}

bool IsEndless() {
    return Context::modePlay == MODE_PLAY::ENDLESS_MODE;
}

bool IsTutorial() {
    return Context::selectedSong == Vexa_Song::Tutorial;
}

// Lane 1, 2, 3 sing "ooo", "aaa", "eee"; lane 0 and anything else "iii". Idle follows after the
// hold (`time` seconds).
void Sing(engine::SkeletonGraphic* view, int anim, float time) {
    // A missing view, or one without data or initialisation, has no animation state to drive, so
    // callers may pass whatever their handle gives them.
    if (!view || !view->skeletonData || !view->IsInitialized()) {
        return;
    }
    const char* name = anim == 1 ? "ooo" : anim == 2 ? "aaa" : anim == 3 ? "eee" : "iii";
    view->GetAnimationState().SetAnimation(0, name, true);
    view->GetAnimationState().AddAnimation(0, "idle", true, time);
}

engine::HapticKind HapticFor(int grade) {
    // Called only for grades of 0 and up; OnAddScore picks SoftImpact itself for points without a
    // grade.
    return grade == 0 ? engine::HapticKind::Failure : engine::HapticKind::LightImpact;
}

} // namespace

void InstallMatchHooks() {
    MatchHooks& hooks = MatchHooks::Current();
    // Wraps a member function so that the screen is looked up at each call and not when the hook
    // is installed. A hook therefore follows Instance to a newly opened screen, and does nothing
    // while Instance is null.
    auto on = [](auto fn) {
        return [fn](auto... args) {
            if (PlayScreen* screen = PlayScreen::Instance.Get()) {
                (screen->*fn)(args...);
            }
        };
    };
    hooks.setMaxScore = on(&PlayScreen::SetMaxScore);
    hooks.onAddMove = on(&PlayScreen::OnAddMove);
    hooks.onAddScore = on(&PlayScreen::OnAddScore);
    hooks.onMiss = on(&PlayScreen::OnMiss);
    hooks.onEnemyHit = on(&PlayScreen::OnEnemyHit);
    hooks.onWin = on(&PlayScreen::OnWin);
    hooks.randomPlayer = on(&PlayScreen::RandomPlayer);
    hooks.randomEnemy = on(&PlayScreen::RandomEnemy);
    hooks.changeEnemy = on(&PlayScreen::ChangeEnemy);
    // The countdown has a popup of its own, so this entry works without a match screen.
    hooks.showCountdown = [](int step, float seconds) { PopupStart::Show(step, seconds); };
}

void PlayScreen::Show(bool isReload) {
    GUIManager* gui = Singleton<GUIManager>::Instance();
    // The cast gives null both for a missing panel and for one of another type, so one check
    // covers both.
    auto* screen = gui ? dynamic_cast<PlayScreen*>(gui->NewPanel(UI_PANEL::PlayScreen)) : nullptr;
    if (!screen) {
        engine::Log::Error("PlayScreen: no panel template for PlayScreen (assets/panels/PlayScreen.json)");
        return;
    }
    Instance = screen;
    screen->OnAppear(isReload);
}

void PlayScreen::OnAppear(bool isReload) {
    // A panel that has already appeared keeps its state: Init does not run again, whatever
    // `isReload` says.
    if (isInited) {
        return;
    }
    UIPanel::OnAppear();
    Init(isReload);
}

void PlayScreen::OnDestroy() {
    // The collector's lambda holds `this`, so it must leave the renderer before the panel is gone.
    // The id then returns to -1, which Init reads as none registered.
    if (auto* renderer = GetWorld().FindService<engine::SceneRenderer>();
        renderer && gradeWordsCollector >= 0) {
        renderer->RemoveCollector(gradeWordsCollector);
    }
    gradeWordsCollector = -1;
    UIPanel::OnDestroy();
}

void PlayScreen::Awake() {
    // FindPart logs a missing part and gives null, and the screen carries on without it; that is
    // why later code checks each handle before use.
    UIPanel::Awake();
    skeGirlfriend = FindPart<engine::SkeletonGraphic>(*this, "Stage/Girlfriend");
    Enemy = FindPart<Character>(*this, "Stage/Enemy");
    Player = FindPart<Character>(*this, "Stage/Player");
    txtScore = FindPart<engine::Text>(*this, "Top/Score/txtScore");
    skeEffectScore = FindPart<engine::SkeletonGraphic>(*this, "Top/Score/EffectScore");
    txtHeart = FindPart<engine::Text>(*this, "Top/Hearts/txtHeart");
    hearts = FindPart<HeartRow>(*this, "Top/Hearts");
    // The row receives the number text as well as the icons; ShowHearts writes the text itself
    // only when there is no row.
    if (HeartRow* row = hearts.Get()) {
        row->txtCount = txtHeart;
    }
    BindButton(*this, "ButtonPause", [this] { ButtonPause(); });
    // The two progress groups are needed only as objects to show or hide, so they are looked up by
    // path without asking for a component, and a missing one stays null with no log entry.
    if (engine::Transform* progress = GetTransform().Find("Progress")) {
        objProgess = &progress->GetGameObject();
    }
    imgProgess = FindPart<engine::Image>(*this, "Progress/Bar/imgProgess");
    if (engine::Transform* endless = GetTransform().Find("ProgressEndless")) {
        ProgressEndlessGrp = &endless->GetGameObject();
    }
    ProgressBarEndless = FindPart<engine::Image>(*this, "ProgressEndless/Bar/ProgressBarEndless");
    txtMaxScore = FindPart<engine::Text>(*this, "txtMaxScore");
    flashFx = FindPart<engine::Image>(*this, "FlashFx");
    objStateTemplate = FindPart<ObjectPerfect>(*this, "GradeTemplate");
    InstallMatchHooks();
}

void PlayScreen::Init(bool isReload) {
    // The stage backdrop is the match scene's, behind the lanes in the world.
    if (GameplayController* controller = GameplayController::Instance.Get()) {
        // Kept for Shake, and as the target of ShowBackground when there is no controller.
        Background = controller->stageBackground;
    }
    // One popup is spawned and reused for all grades; a later Init finds the clone and skips this.
    // It is made inactive at once so that it does not show before the first graded hit.
    if (!objStateClone && objStateTemplate) {
        engine::GameObject& clone =
            SimplePool::Spawn(objStateTemplate->GetGameObject(), {0, ObjectPerfect::ShowY, 0}, 0, false);
        objStateClone = clone.GetComponent<ObjectPerfect>();
        clone.SetActive(false);
    }
    // The check keeps a repeated Init from adding a second collector. The item carries `this` as
    // its target, which is what KeepGradeWordsReady receives.
    if (gradeWordsCollector < 0) {
        if (auto* renderer = GetWorld().FindService<engine::SceneRenderer>()) {
            gradeWordsCollector = renderer->AddCollector(
                [this](engine::World&, std::vector<engine::SceneRenderer::WorldItem>& out) {
                    out.push_back({0, 0, 0, this, &KeepGradeWordsReady});
                });
        }
    }
    // The notice a daily quest shows when it completes mid-match is made now, its texts kept
    // ready, not in play.
    if (auto* notice = Gui ? dynamic_cast<PopupWarning*>(Gui->Prepare(UI_PANEL::PopupWarning)) : nullptr) {
        notice->KeepReady(GameManager::QuestCompletedNotice);
    }
    // Empties the bar without a tween and ends one still running, so a new start does not slide
    // down from the old fill.
    SetProgress(0, false);
    GetSongData();
    InitEnemy();
    ShowBoyfriend();

    // Reset before the conditions below, so an offer from an earlier match does not carry over
    // when none of them holds.
    Context::WillShowDateUnlock = Vexa_Character::BF;
    ConfigManager* config = Singleton<ConfigManager>::Instance();
    if (Context::selectedDiff != Difficult::EASY && currentSong && config) {
        const CharacterConfig* enemy = currentSong->EnemyData();
        // The opponent comes first if it can be dated; otherwise the song's default player
        // character is tried. A character without a saved record counts as not fully unlocked and
        // is offered, while a fully unlocked one is passed over.
        const CharacterConfig* dating =
            enemy && enemy->CanDate ? enemy : config->GetCharacter(currentSong->DefaultBF);
        if (dating && dating->CanDate) {
            auto& datas = PlayerRecord().CharDatas;
            const CharacterData* data = datas.Find(dating->ID);
            if (!data || !data->IsFullyUnlocked()) {
                Context::WillShowDateUnlock = dating->ID;
            }
        }
    }

    // Continuing a match skips this block, so the score, the counters and the girlfriend stay as
    // they were.
    if (isReload) {
        tally.Reset();
        MatchJudgements::Current().Reset();
        // Must end before the text is set to 0, or a count still running would write its old
        // numbers over it.
        scoreTween.Kill();
        if (engine::Text* text = txtScore.Get()) {
            text->SetText("0");
        }
        nextIdleIndexGF = 0;
        ShowGirlfriend(currentSong ? currentSong->ShowGF : true);
    }
    const GunConfig* gun = config ? config->GetGun(PlayerRecord().CurrentGun) : nullptr;
    // Runs after the reset, so a new match also ends up with its hearts. The equipped gun adds to
    // the player's own lives: LifeCount 3 with LiveAdd 2 passes 5, and a gun without a config adds
    // 0.
    tally.Refill(PlayerRecord().LifeCount + (gun ? gun->LiveAdd : 0));
    ShowHearts();

    // The two progress groups exclude each other: endless mode shows its own and hides the normal
    // one, and other modes do the reverse. SetProgress picks its bar by the same test.
    SetPartActive(objProgess.Get(), !IsEndless());
    SetPartActive(txtMaxScore.Get(), false);
    SetPartActive(ProgressEndlessGrp.Get(), IsEndless());
}

void PlayScreen::ShowHearts() {
    if (HeartRow* row = hearts.Get()) {
        row->SetHearts(tally.heart);
    } else if (engine::Text* text = txtHeart.Get()) {
        text->SetText(std::to_string(tally.heart));
    }
}

void PlayScreen::SetProgress(float fill, bool animate) {
    engine::Image* bar = IsEndless() ? ProgressBarEndless.Get() : imgProgess.Get();
    if (!bar) {
        return;
    }
    // A tween still running would keep writing its fill over the new one, so it ends before either
    // branch. The animated branch then starts from the bar's current fill: a bar stopped at 0.32
    // and told 0.45 moves from 0.32.
    progressTween.Kill();
    if (animate) {
        progressTween = Utils::ChangeImageFill(*bar, bar->GetFillAmount(), fill, 0.5f, 0);
    } else {
        bar->SetFillAmount(fill);
    }
}

void PlayScreen::SetMaxScore(int max) {
    tally.SetMaxScore(max, IsEndless());
}

void PlayScreen::OnAddMove(int anim, float time) {
    // True when the move reaches an endless goal. The outfit change then happens in any case,
    // while the flash is left out when the player has asked for less flashing.
    if (tally.AddMove(IsEndless())) {
        ShowGirlfriendNextStatus();
        if (engine::Image* flash = flashFx.Get(); flash && !MatchSettings::Current().reduceFlashing) {
            auto& tweens = GetWorld().Service<engine::TweenManager>();
            // An earlier flash that is still fading would pull the new alpha down, so it is ended
            // before the colour goes back to 0.8.
            tweens.Kill(*flash);
            flash->SetColor(flash->GetColor().WithAlpha(0.8f));
            engine::Tween::Fade(*flash, 0, 0.6f);
        }
    }
    // Endless mode sets its bar directly; the other modes slide to the new value.
    SetProgress(tally.Progress(), !IsEndless());
    if (Character* player = Player.Get()) {
        Sing(player->skeleton.Get(), anim, time);
    }
}

void PlayScreen::OnAddScore(int sc) {
    if (engine::SkeletonGraphic* flash = skeEffectScore.Get();
        flash && flash->IsInitialized() && !MatchSettings::Current().reduceFlashing) {
        flash->GetAnimationState().SetAnimation(0, "action", false);
        flash->GetAnimationState().AddAnimation(0, "idle", true, 0);
    }
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        hub->OnActiveEffectScore.Dispatch();
    }
    // Negative for points that have no grade; those show no popup and get the softest haptic kind.
    const int grade = MatchTally::GradeOf(sc);
    if (grade >= 0 && objStateClone) {
        objStateClone->Setup(grade);
    }
    if (PlayerRecord().Haptic && IsActiveAndEnabled()) {
        // Chosen now and captured by value, because the call runs 0.1 seconds later, when `grade`
        // no longer exists.
        const engine::HapticKind kind = grade >= 0 ? HapticFor(grade) : engine::HapticKind::SoftImpact;
        // A scheduled call reuses the scheduler's kept list; a routine per hit would allocate.
        Invoke("haptic", 0.1f, [kind] { ZelVibrate::Haptic(kind); });
    }
    // When the tally refuses the points, only the number stays as it is; the effect, the popup and
    // the haptic above have already been started.
    if (!tally.AddScore(sc, IsTutorial())) {
        return;
    }
    if (engine::Text* text = txtScore.Get()) {
        // Two counts must not write the same text, so the old one ends first. The new one starts
        // from the tally's scoreOld, not from the number the interrupted count had reached.
        scoreTween.Kill();
        scoreTween = Utils::ChangeText(*text, tally.scoreOld, tally.score, 0.5f, 0);
        if (sc >= MatchTally::GoodPoints) {
            auto& tweens = GetWorld().Service<engine::TweenManager>();
            // A punch swings around the scale it starts from. Without ending the last one and
            // returning to 1, quick hits would start from a half-finished swing and could leave
            // the text at the wrong size.
            tweens.Kill(text->GetTransform());
            text->GetTransform().SetLocalScale({1, 1, 1});
            engine::Tween::PunchScale(text->GetTransform(), {0.12f, 0.12f, 0}, 0.2f, 4, 0.5f);
        }
    }
}

void PlayScreen::OnMiss() {
    // Raised directly and not through AddMove, so a miss does not itself set off the outfit change
    // and flash of an endless goal.
    ++tally.move;
    if (!IsEndless()) {
        SetProgress(tally.Progress(), false);
    }
    // A miss takes the same path as a hit, so effect, popup and haptic answer it too. It comes
    // before the heart is taken, so the penalty is handled before the lose screen can open.
    OnAddScore(MatchTally::MissPoints);
    if (Character* player = Player.Get()) {
        engine::SkeletonGraphic* view = player->skeleton.Get();
        // Looked up first because a skeleton may lack "sad"; such a character just keeps its
        // current animation.
        if (view && view->skeletonData && view->skeletonData->FindAnimation("sad")) {
            view->GetAnimationState().SetAnimation(0, "sad", false);
            view->GetAnimationState().AddAnimation(0, "idle", true, 0);
        }
    }
    const bool lostNow = tally.LoseHeart();
    // Drawn before the loss is acted on, so the screen already shows the final count when the lose
    // screen opens.
    ShowHearts();
    if (lostNow) {
        if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
            // Listeners get true for a lost match; the pause popup sends false when the player
            // leaves or restarts.
            hub->OnEndPlay.Dispatch(true);
        }
        LoseScreen::Show();
    }
}

void PlayScreen::OnEnemyHit(int anim, float time) {
    // The tutorial has no opponent and InitEnemy hides that character, so outside endless mode the
    // girlfriend sings these notes.
    if (!IsTutorial() || IsEndless()) {
        if (Character* enemy = Enemy.Get()) {
            Sing(enemy->skeleton.Get(), anim, time);
        }
    } else {
        Sing(skeGirlfriend.Get(), anim, time);
    }
    if (currentSong && currentSong->EnemyShakeCamera) {
        Shake();
    }
}

void PlayScreen::OnWin() {
    if (!tally.isLose) {
        WinScreen::Show(tally.score, tally.PerfectRatio());
    }
}

// PopupPause::ButtonResume undoes these steps: the audio resumes, isPlaying returns to true, the
// popup closes and the target is switched on again. A step added here needs its counterpart there.
void PlayScreen::ButtonPause() {
    AudioAssistant::Shot(TYPE_SOUND::TOUCH);
    if (AudioAssistant* audio = AudioAssistant::instance.Get()) {
        audio->PauseGame();
    }
    Context::isPlaying = false;
    PopupPause::Show();
    if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
        hub->OnActiveTarget.Dispatch(false);
    }
}

} // namespace game
