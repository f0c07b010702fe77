#pragma once

#include "game/songs/BackgroundImport.h"
#include "game/songs/MySongs.h"

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/ui/ScrollList.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

/// The My songs tab of the free-play screen: the player's imported songs in a list, each with
/// its best score at the chosen difficulty and a play button, and an import field that takes a
/// typed path (Enter or the Import button) or a file dropped on the window. The import runs off
/// the frame; meanwhile a progress bar with the stage and a Cancel button stand in for the status
/// line and the Import button.
class MySongsTab : public engine::Cloneable<MySongsTab>, public engine::ScrollListDataSource {
public:
    static constexpr float CellHeight = 130;

    /// Reads the library again and rebuilds the list.
    void Refresh();
    /// Imports the typed path and shows how it went.
    void OnClickImport();
    /// Stops the running import; it reports "cancelled" and stores nothing.
    void OnClickCancel();
    /// The path typed so far.
    const std::string& TypedPath() const { return path; }
    /// An import is running.
    bool Importing() const { return import && import->Running(); }

    int CellCount() override;
    float CellSize(int index) override;
    engine::GameObject& CellForIndex(engine::ScrollList& list, int index) override;

    void OnCloned(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ShowPath();
    void SetStatus(const std::string& text);
    void Import(const std::string& what);
    void ShowImporting(bool on);
    void ShowProgress();
    void Imported(const songs::ImportOutcome& outcome);

    engine::Handle<engine::Text> txtPath;
    engine::Handle<engine::Text> txtStatus;
    engine::Handle<engine::GameObject> txtEmpty;
    engine::Handle<engine::ScrollList> mineList;
    engine::Handle<engine::GameObject> itemTemplate;
    engine::Handle<engine::GameObject> progress;
    engine::Handle<engine::Image> progressFill;
    engine::Handle<engine::Text> txtProgress;
    engine::Handle<engine::GameObject> buttonImport;
    /// The running import (null before the first); shared only so the component stays copyable.
    std::shared_ptr<songs::BackgroundImport> import;
    std::string path;
    /// `path` is what the platform's chooser gave (not typed): a failed import clears it, so the
    /// next Import opens the chooser again.
    bool pathChosen = false;
    std::vector<songs::MySong> songs;
    /// The difficulty each song's item shows, by song id.
    std::vector<std::pair<std::string, Difficult>> chosen;
};

} // namespace game
