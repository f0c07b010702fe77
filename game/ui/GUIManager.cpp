/*
 * Puts panels on the screen and keeps track of which are showing. A panel is copied from its
 * template on first use, put on the layer for its type and remembered by identifier, so later
 * openings reuse the copy. NewPanel is the common way in: it updates the screen stack, popup list
 * or notification list and activates the panel, and the caller then runs the panel's OnAppear.
 * Closing and unlisting are separate steps, which the dismiss methods join for popups and
 * notifications. The canvases must exist before panels are made, so the set-up methods build them
 * on demand.
 */
#include "game/ui/GUIManager.h"

#include "game/ui/BackKey.h"

#include "game/core/EventGlobalManager.h"
#include "game/ui/UILabel.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIPanel.h"
#include "game/ui/UiRoutes.h"
#include "game/ui/Utils.h"

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/object/World.h"
#include "engine/physics2d/Layers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"

#include <algorithm>
#include <cmath>

namespace game {

void GUIManager::Awake() {
    Singleton<GUIManager>::Awake();
    EnsureCanvases();
    for (engine::Transform* layer : {LayerScreen.Get(), LayerPopup.Get(), LayerNotify.Get()}) {
        DestroyChildren(*layer);
    }
}

void GUIManager::Update() {
    BackKey::Handle(*this, GetWorld().Service<engine::Input>());
}

void GUIManager::EnsureCanvases() {
    // Awake, Init and LoadTemplates all come through here; whichever runs first builds the layers
    // and the rest leave them alone.
    if (Root) {
        return;
    }
    engine::World& world = GetWorld();
    engine::GameObject& root =
        engine::CreateUiObject(world, "GUIRoot", &GetTransform(), engine::UiPlacement::Fill());
    auto& canvas = root.AddComponent<engine::Canvas>();
    // Above any canvas a scene brings along (the play field's own labels).
    canvas.sortingOrder = 100;
    Root = &canvas;
    // Siblings draw in order: screens, then popups, notifications and the loading overlay on top.
    auto layer = [&](const char* name) {
        engine::GameObject& go =
            engine::CreateUiObject(world, name, &root.GetTransform(), engine::UiPlacement::Fill());
        go.AddComponent<engine::Canvas>();
        // SetLayerShown hides a whole layer through this group, so a layer without one could not
        // be hidden.
        go.AddComponent<engine::CanvasGroup>();
        return engine::Handle<engine::Transform>(&go.GetTransform());
    };
    LayerScreen = layer("LayerScreen");
    LayerPopup = layer("LayerPopup");
    LayerNotify = layer("LayerNotify");
    LayerLoading = layer("LayerLoading");
}

void GUIManager::Init() {
    EnsureCanvases();
    // LayerLoading is left out, so the overlay that LoadTemplates puts there survives a repeated
    // Init.
    for (engine::Transform* layer : {LayerScreen.Get(), LayerPopup.Get(), LayerNotify.Get()}) {
        DestroyChildren(*layer);
    }
    ReloadCamera();
    // Init may run more than once, and a second subscription would call the listeners twice per
    // event. The flag stays false while there is no hub, so a later Init tries again.
    if (!subscribed) {
        if (EventGlobalManager* hub = Singleton<EventGlobalManager>::Instance()) {
            hub->OnStartLoadScene.AddListener(this, &GUIManager::StartLoading);
            hub->OnFinishLoadScene.AddListener(this, &GUIManager::ReloadCamera);
            subscribed = true;
        }
    }
}

void GUIManager::ReloadCamera() {
    // The canvases overlay the screen in design pixels: there is no camera to bind them to.
}

// Searches from the back, so when two templates serve the same identifier the one loaded last
// wins.
UIPanel* GUIManager::GetTemplate(UI_PANEL id) const {
    for (auto it = Templates.Instances.rbegin(); it != Templates.Instances.rend(); ++it) {
        if (UIPanel* p = it->Get(); p && p->GetID() == id) {
            return p;
        }
    }
    return nullptr;
}

engine::Transform* GUIManager::GetRootByType(PANEL_TYPE type) const {
    switch (type) {
    case PANEL_TYPE::SCREEN:
        return LayerScreen.Get();
    case PANEL_TYPE::POPUP:
        return LayerPopup.Get();
    case PANEL_TYPE::NOTIFICATION:
        return LayerNotify.Get();
    case PANEL_TYPE::LOADING:
        return LayerLoading.Get();
    default:
        return nullptr;
    }
}

// Makes the panel ahead of time without listing it as shown: the stack and popup list stay as they
// are, and a later NewPanel finds the copy. A panel that already exists is returned untouched,
// even if it is open.
UIPanel* GUIManager::Prepare(UI_PANEL id) {
    if (UIPanel* panel = GetPanel(id)) {
        return panel;
    }
    UIPanel* panel = MakePanel(id);
    if (panel) {
        panel->GetGameObject().SetActive(false); // a template is kept inactive: this is for one that is not
    }
    return panel;
}

UIPanel* GUIManager::MakePanel(UI_PANEL id) {
    UIPanel* source = GetTemplate(id);
    engine::Transform* layer = GetRootByType(GetPanelType(id));
    if (!source || !layer) {
        engine::Log::Error(std::string("[GUIManager] no template for panel ") + std::string(ToString(id)) +
                           " (assets/panels/" + std::string(ToString(id)) + ".json)");
        return nullptr;
    }
    engine::GameObject& copy = GetWorld().Instantiate(source->GetGameObject(), layer);
    UIPanel* panel = copy.GetComponent<UIPanel>();
    // Assignment also replaces an entry whose panel is gone, which GetPanel reports as null.
    initiedPanels[id] = panel;
    return panel;
}

UIPanel* GUIManager::NewPanel(UI_PANEL id) {
    const PANEL_TYPE type = GetPanelType(id);
    UIPanel* panel = GetPanel(id);
    if (!panel && !(panel = MakePanel(id))) {
        return nullptr;
    }
    engine::Handle<UIPanel> handle(panel);
    if (type == PANEL_TYPE::NOTIFICATION) {
        if (std::find(showingNotifications.begin(), showingNotifications.end(), handle) ==
            showingNotifications.end()) {
            showingNotifications.push_back(handle);
        }
    } else if (type == PANEL_TYPE::POPUP) {
        // A popup that is already listed moves to the end instead of appearing twice: with [A, B]
        // open, showing A again gives [B, A], and GetTopPopup returns A.
        std::erase(showingPopups, handle);
        showingPopups.push_back(handle);
    } else {
        // Any type other than a notification or popup is handled as a screen. The current screen
        // is closed before the stack changes, because afterwards GetCurrentScreen would return the
        // new one.
        if (UIPanel* current = GetCurrentScreen(); current && current->GetGameObject().IsActiveSelf()) {
            current->Close(false);
        }
        // Each screen is on the stack at most once: from [Main, A, B], opening A gives [Main, B,
        // A], so going back from A leads to B.
        if (std::find(screenStack.begin(), screenStack.end(), handle) != screenStack.end()) {
            screenStack = MakeElementToTopStack(panel, screenStack);
        } else {
            screenStack.push_back(handle);
        }
    }
    // Siblings draw in order, so the last one covers the other panels of its layer.
    panel->GetTransform().SetAsLastSibling();
    panel->GetGameObject().SetActive(true);
    return panel;
}

UIPanel* GUIManager::GetPanel(UI_PANEL type) const {
    auto it = initiedPanels.find(type);
    return it == initiedPanels.end() ? nullptr : it->second.Get();
}

UIPanel* GUIManager::GetCurrentScreen() const {
    return screenStack.empty() ? nullptr : screenStack.back().Get();
}

UIPanel* GUIManager::GetTopPopup() const {
    return showingPopups.empty() ? nullptr : showingPopups.back().Get();
}

// Screens and notifications count as well as popups. HideGUI does not change the answer, since it
// leaves the panels active.
bool GUIManager::IsContainPopupInScreen(UI_PANEL panel) const {
    for (const auto& [id, handle] : initiedPanels) {
        if (id == panel) {
            continue;
        }
        if (UIPanel* p = handle.Get(); p && p->GetGameObject().IsActiveInHierarchy()) {
            return true;
        }
    }
    return false;
}

void GUIManager::GoBackLastScreen() {
    if (!screenStack.empty()) {
        engine::Handle<UIPanel> top = screenStack.back();
        // Popped before Close, so that code run by the closing already sees the screen below as
        // current.
        screenStack.pop_back();
        if (UIPanel* p = top.Get()) {
            p->Close(false);
        }
    }
    UIPanel* next = GetCurrentScreen();
    // From [Main, A], going back leaves Main on top and takes this branch, as does an empty stack.
    // From [Main, A, B] it is A that gets reopened below.
    if (!next || next->GetID() == UI_PANEL::MainScreen) {
        if (const auto& show = UiRoutes::Current().showMainScreen) {
            show();
        } else if (UIPanel* main = NewPanel(UI_PANEL::MainScreen)) {
            main->OnAppear(0);
        }
        return;
    }
    if (UIPanel* shown = NewPanel(next->GetID())) {
        // The qualified call runs the base appearance even if the panel's class overrides
        // OnAppear.
        shown->UIPanel::OnAppear(0);
    }
}

// Only unlists the panel: it neither closes nor hides it, and the screen stack is not touched. A
// panel in neither list is ignored.
void GUIManager::Dismiss(UIPanel* panel) {
    engine::Handle<UIPanel> handle(panel);
    std::erase(showingPopups, handle);
    std::erase(showingNotifications, handle);
}

void GUIManager::DismissTopPopup() {
    if (UIPanel* top = GetTopPopup()) {
        top->Close();
        Dismiss(top);
    }
}

void GUIManager::DismissPanelByID(UI_PANEL id) {
    if (UIPanel* p = GetPanel(id)) {
        p->Close();
        Dismiss(p);
    }
}

// Starts at most one queued opening, and only while no popup is listed. Dismiss does not call
// this, so the next opening waits for another call.
void GUIManager::CheckPopupQueue() {
    if (!showingPopups.empty() || QueuePopup.empty() || !QueuePopup.front()) {
        return;
    }
    std::function<void()> action = std::move(QueuePopup.front());
    // Removed before it runs, because the action may itself queue a popup and come back here; left
    // at the front, it could be started again.
    QueuePopup.pop_front();
    action();
}

void GUIManager::AddPopupQueue(std::function<void()> action) {
    QueuePopup.push_back(std::move(action));
    CheckPopupQueue();
}

void GUIManager::StartLoading() {
    if (UILoading* loading = LoadingUI.Get()) {
        loading->GetGameObject().SetActive(true);
    }
}

void GUIManager::EndLoading() {
    if (UILoading* loading = LoadingUI.Get()) {
        loading->GetGameObject().SetActive(false);
    }
}

namespace {

// The objects stay active and keep their state; only their visibility and their hold on presses
// change.
void SetLayerShown(engine::Transform* layer, bool shown) {
    if (!layer) {
        return;
    }
    if (auto* group = layer->GetGameObject().GetComponent<engine::CanvasGroup>()) {
        group->SetAlpha(shown ? 1 : 0);
        group->blocksRaycasts = shown;
    }
}

} // namespace

void GUIManager::ShowGUI() {
    SetLayerShown(LayerPopup.Get(), true);
    SetLayerShown(LayerScreen.Get(), true);
}

// Notifications and the loading overlay stay visible, as their layers are not touched.
void GUIManager::HideGUI() {
    SetLayerShown(LayerPopup.Get(), false);
    SetLayerShown(LayerScreen.Get(), false);
}

void GUIManager::ClearGUI() {
    for (const auto& [id, handle] : initiedPanels) {
        if (UIPanel* p = handle.Get()) {
            p->CloseImmediately();
        }
    }
}

void GUIManager::ReloadScene() {
    if (const auto& load = UiRoutes::Current().loadSplashScene) {
        load();
    }
    ClearGUI();
    // The main screen comes after ClearGUI, which would otherwise close it along with the rest.
    if (const auto& show = UiRoutes::Current().showMainScreen) {
        show();
    }
}

void GUIManager::DestroyChildren(engine::Transform& transform) {
    const auto& children = transform.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        engine::Destroy(&(*it)->GetGameObject());
    }
}

// An `objectTop` that is not in `stack` is not added, so the result is then a plain copy. The
// others keep their order: [A, B, C] with A gives [B, C, A].
std::vector<engine::Handle<UIPanel>>
GUIManager::MakeElementToTopStack(UIPanel* objectTop, const std::vector<engine::Handle<UIPanel>>& stack) {
    std::vector<engine::Handle<UIPanel>> result;
    bool found = false;
    for (const auto& h : stack) {
        if (h.Get() == objectTop) {
            found = true;
        } else {
            result.push_back(h);
        }
    }
    if (found) {
        result.emplace_back(objectTop);
    }
    return result;
}

bool GUIManager::HasElementAtMousePos() const {
    engine::World& world = GetWorld();
    const engine::Vector2 at = world.Service<engine::Input>().PointerPosition();
    engine::Graphic* hit = world.Service<engine::EventSystem>().Raycast(at);
    // Only the graphic the raycast returns is tested, so a hit on another layer counts as no
    // element.
    return hit && hit->GetGameObject().layer == engine::Layers::NameToLayer("UI");
}

engine::Routine GUIManager::TextAnim(engine::Handle<UILabel> label, long oldValue, long newValue) {
    if (!label) {
        co_return;
    }
    const float dt = label->GetWorld().GetTime().FixedDeltaTime();
    // The steps cover half the change in 0.3 s and the last tick sets the rest. With a 0.02 s
    // tick, 0 to 300 moves by 10 a tick, reaching about 150 before the jump to 300.
    const float step = dt * (static_cast<float>(newValue - oldValue) / 0.3f) * 0.5f;
    // A step below 1 would be cut to 0 and the count would stand still, so small changes show at
    // once: at 0.02 s a tick, a change of 20 gives a step of about 0.67.
    if (std::fabs(step) <= 1) {
        label->SetText(Utils::ToFormatString(newValue));
        co_return;
    }
    long current = oldValue;
    float elapsed = 0;
    for (;;) {
        co_await engine::FixedStep{};
        // The label can be destroyed while the routine waits, so the handle is checked again after
        // each tick.
        if (!label) {
            co_return;
        }
        elapsed += dt;
        current += static_cast<long>(step);
        label->SetText(Utils::ToFormatString(current));
        if (elapsed >= 0.3f) {
            label->SetText(Utils::ToFormatString(newValue));
            co_return;
        }
    }
}

engine::Routine GUIManager::ProgressAnim(engine::Handle<engine::Image> bar, float oldValue, float newValue) {
    if (!bar) {
        co_return;
    }
    const float dt = bar->GetWorld().GetTime().FixedDeltaTime();
    // The speed is the whole change per second: 0.2 to 0.7 with a 0.02 s tick adds 0.01 a tick.
    const float step = (newValue - oldValue) * dt;
    float current = oldValue;
    float elapsed = 0;
    for (;;) {
        co_await engine::FixedStep{};
        if (!bar) {
            co_return;
        }
        elapsed += dt;
        current += step;
        bar->SetFillAmount(current);
        if (elapsed >= 1) {
            // Sets the exact end value, whatever rounding the added steps have gathered.
            bar->SetFillAmount(newValue);
            co_return;
        }
    }
}

} // namespace game
