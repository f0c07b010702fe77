#pragma once

#include "game/content/ContentCatalogue.h"

#include <optional>
#include <string>

namespace game {

/// The loaded catalogue, or the one message that says why not (file, record and field).
struct CatalogueLoadResult {
    std::optional<ContentCatalogue> catalogue;
    std::string error;
    explicit operator bool() const { return catalogue.has_value(); }
};

/// Reads `assetsDir`/catalogue/*.json with every chart, score and skeleton file they name, and
/// checks the content contract. Depends on nothing but the folder's contents; songs' music comes
/// back as deferred clips (the score is checked now and rendered when its data is loaded).
/// Example error: `catalogue/songs.json: records[12] (Song12).Datas[1].SongData: file
/// charts/x.json not found`.
CatalogueLoadResult LoadCatalogue(const std::string& assetsDir);

} // namespace game
