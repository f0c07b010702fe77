/*
 * Loads each file on its first request and keeps the result, failed or not, so repeated calls give
 * the same data or error.
 */
#include "tools/contactsheet/SkeletonCache.h"

namespace contactsheet {

std::shared_ptr<const engine::SkeletonData> SkeletonCache::Get(const std::string& file, std::string& error) {
    auto it = loaded.find(file);
    if (it == loaded.end()) {
        it = loaded.emplace(file, engine::LoadSkeletonFile(assetsDir + "/" + file)).first;
    }
    if (!it->second) {
        error = it->second.error;
    }
    return it->second.data;
}

} // namespace contactsheet
