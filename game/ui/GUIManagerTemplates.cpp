/*
 * Fills the template list that panels are later copied from, and warms up a template's texts.
 * Loading goes through the panel files in name order, instantiates each under an inactive holder
 * and sorts the result by its root component: a panel is listed as a template, a loading overlay
 * moves to its own layer, anything else is destroyed. A bad file adds a line to the returned
 * errors and does not stop the others.
 */
#include "game/ui/GUIManager.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIPanel.h"

#include "engine/object/World.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/prefab/Prefab.h"

#include <algorithm>
#include <filesystem>

namespace game {

std::string GUIManager::LoadTemplates(const std::string& assetsDir) {
    EnsureCanvases();
    engine::World& world = GetWorld();
    if (!templateHolder) {
        // Inactive, so templates never wake: only their copies do. Full-screen like the layers, so
        // that a template's edge-anchored parts are placed as they will be on its layer.
        engine::GameObject& holder = engine::CreateUiObject(world, "PanelTemplates", &Root->GetTransform(),
                                                            engine::UiPlacement::Fill());
        holder.SetActive(false);
        templateHolder = &holder.GetTransform();
    }
    std::vector<std::string> files;
    // With an error code, a folder that cannot be opened gives an empty loop and the message below
    // instead of an exception.
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(assetsDir) / "panels", ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path().filename().string());
        }
    }
    if (ec) {
        return assetsDir + "/panels: cannot be listed (" + ec.message() + ")";
    }
    // Directory order is unspecified. Sorting keeps the error lines and the template order the
    // same on each run, and GetTemplate depends on that order when two templates share an
    // identifier.
    std::sort(files.begin(), files.end());
    std::string errors;
    auto fail = [&](const std::string& line) { errors += (errors.empty() ? "" : "\n") + line; };
    for (const std::string& file : files) {
        const std::string path = "panels/" + file;
        engine::PrefabLoadResult loaded = engine::LoadPrefab(path, assetsDir);
        if (!loaded) {
            fail(loaded.error);
            continue;
        }
        engine::GameObject& made = engine::Instantiate(*loaded.prefab, world, templateHolder.Get());
        if (UIPanel* panel = made.GetComponent<UIPanel>()) {
            // Drops the five characters of ".json": "MainScreen.json" becomes "MainScreen".
            const std::string stem = file.substr(0, file.size() - 5);
            if (ToString(panel->GetID()) != stem) {
                fail(path + ": its panel serves " + std::string(ToString(panel->GetID())) +
                     ", but the file is named after " + stem);
            }
            // A name mismatch is reported, but the template is still listed and serves the
            // identifier its panel returns.
            Templates.Instances.emplace_back(panel);
        } else if (UILoading* loading = made.GetComponent<UILoading>()) {
            // The loading overlay is one object on its own layer, not a panel.
            made.GetTransform().SetParent(LayerLoading.Get(), false);
            // Outside the inactive holder nothing else keeps the overlay hidden until
            // StartLoading.
            made.SetActive(false);
            // A repeated load brings a new overlay; the previous one is destroyed so that they do
            // not pile up on the layer.
            if (UILoading* old = LoadingUI.Get(); old && old != loading) {
                engine::Destroy(&old->GetGameObject());
            }
            LoadingUI = loading;
        } else {
            fail(path + ": the root object has no panel component (nor the loading overlay)");
            engine::Destroy(&made);
        }
    }
    return errors;
}

// Works on the template, so the panel need not have been made yet. Does nothing without a painter
// or template, or when the renderer does not draw in the render phase.
void GUIManager::PrepareTexts(UI_PANEL id) const {
    auto& renderer = GetWorld().Service<engine::SceneRenderer>();
    engine::Painter* painter = renderer.GetPainter();
    const UIPanel* panel = GetTemplate(id);
    if (painter && panel && renderer.DrawsInRenderPhase()) {
        engine::Text::PrepareAll(*painter, panel->GetGameObject());
    }
}

} // namespace game
