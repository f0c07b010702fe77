#pragma once

#include "engine/skeleton/SkeletonData.h"

#include <map>
#include <memory>
#include <string>

namespace contactsheet {

/// Skeleton files under one assets folder, each loaded once and shared by every cell that shows it.
class SkeletonCache {
public:
    explicit SkeletonCache(std::string assetsDir) : assetsDir(std::move(assetsDir)) {}

    /// The data of `file` (relative to the assets folder); null with `error` set ("file: field:
    /// problem") when it does not load. A failed file is not read again.
    std::shared_ptr<const engine::SkeletonData> Get(const std::string& file, std::string& error);

    const std::string& AssetsDir() const { return assetsDir; }

private:
    std::string assetsDir;
    std::map<std::string, engine::SkeletonLoadResult> loaded;
};

} // namespace contactsheet
