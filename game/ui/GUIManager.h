#pragma once

// Added to the lead's declarations: LoadTemplates and the template holder. The main screen and
// the scene loader live in modules above this one: the manager reaches them through UiRoutes.

#include "game/core/PanelIds.h"
#include "game/core/Singleton.h"

#include "engine/object/Handle.h"
#include "engine/time/Routine.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class GameObject;
class Image;
class Transform;
} // namespace engine

namespace game {

class UIPanel;
class UILabel;
class UILoading;

/// The catalogue of panel templates: inactive template objects, each a complete panel whose
/// GetID() names the identifier it serves (built from assets/panels/*.json at start).
struct PanelInstance {
    std::vector<engine::Handle<UIPanel>> Instances;
};

/// Owns every screen and popup: one live instance per identifier, made from its template on first
/// use and kept for reuse; a stack of screens, an ordered list of open popups, a list of open
/// notifications, a queue of deferred popup openings, and the loading overlay.
class GUIManager : public Singleton<GUIManager> {
public:
    static constexpr const char* TypeName = "GUIManager";

    engine::Handle<engine::Canvas> Root;
    engine::Handle<engine::Transform> LayerScreen;
    engine::Handle<engine::Transform> LayerPopup;
    engine::Handle<engine::Transform> LayerNotify;
    engine::Handle<engine::Transform> LayerLoading;
    PanelInstance Templates;
    engine::Handle<UILoading> LoadingUI;

    /// The live panel for `id`, made if needed, registered as shown and brought to the front.
    UIPanel* NewPanel(UI_PANEL id);
    UIPanel* GetPanel(UI_PANEL type) const;
    UIPanel* GetCurrentScreen() const;
    UIPanel* GetTopPopup() const;
    /// True when a registered panel other than `panel` is present and active in the hierarchy.
    bool IsContainPopupInScreen(UI_PANEL panel) const;
    void GoBackLastScreen();
    void Dismiss(UIPanel* panel);
    void DismissTopPopup();
    void DismissPanelByID(UI_PANEL id);
    void CheckPopupQueue();
    void AddPopupQueue(std::function<void()> action);
    void StartLoading();
    void EndLoading();
    void ShowGUI();
    void HideGUI();
    void ClearGUI();
    void ReloadScene();
    void Init();
    /// Loads every template of `assetsDir`/panels/*.json (with the process-wide prefab registry),
    /// instantiates each inactive under a hidden holder and fills Templates; a file whose root holds
    /// a UILoading instead of a panel (panels/Loading.json) becomes LoadingUI. Returns the errors
    /// (one line per failed file; empty when all loaded). Init() is called first if needed.
    std::string LoadTemplates(const std::string& assetsDir);
    /// Rasterises the texts of `id`'s template now, where this frame is drawn, so that the first
    /// frame of a panel about to be shown does not rasterise them all.
    void PrepareTexts(UI_PANEL id) const;
    void ReloadCamera();
    static void DestroyChildren(engine::Transform& transform);
    /// A copy of `stack` (bottom first) with `objectTop` moved to the top.
    static std::vector<engine::Handle<UIPanel>>
    MakeElementToTopStack(UIPanel* objectTop, const std::vector<engine::Handle<UIPanel>>& stack);
    bool HasElementAtMousePos() const;

    /// Counts `label` from `oldValue` to `newValue`, one step per fixed tick.
    static engine::Routine TextAnim(engine::Handle<UILabel> label, long oldValue, long newValue);
    /// Fills `bar` from `oldValue` to `newValue` in 1 s, one step per fixed tick.
    static engine::Routine ProgressAnim(engine::Handle<engine::Image> bar, float oldValue, float newValue);

    /// The screen stack, bottom first (the last element is the current screen).
    const std::vector<engine::Handle<UIPanel>>& ScreenStack() const { return screenStack; }
    const std::vector<engine::Handle<UIPanel>>& ShowingPopups() const { return showingPopups; }

protected:
    void Awake() override;
    /// The back keys (Escape, P, a phone's back, a gamepad's Start) work the top panel's back control.
    void Update() override;

private:
    void EnsureCanvases();
    UIPanel* GetTemplate(UI_PANEL id) const;
    engine::Transform* GetRootByType(PANEL_TYPE type) const;

    std::map<UI_PANEL, engine::Handle<UIPanel>> initiedPanels;
    std::vector<engine::Handle<UIPanel>> showingPopups;
    std::vector<engine::Handle<UIPanel>> showingNotifications;
    std::deque<std::function<void()>> QueuePopup;
    std::vector<engine::Handle<UIPanel>> screenStack;
    engine::Handle<engine::Transform> templateHolder;
    bool subscribed = false;
};

} // namespace game
