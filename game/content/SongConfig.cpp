/*
 * Finds the opponent's record through the ConfigManager singleton and parses a song's charts on
 * first use, with later calls giving back the stored outcome.
 */
#include "game/content/SongConfig.h"

#include "game/content/ChartLoader.h"
#include "game/content/ConfigManager.h"

namespace game {

const CharacterConfig* SongConfig::EnemyData() const {
    ConfigManager* catalogue = Singleton<ConfigManager>::Instance();
    return catalogue ? catalogue->GetCharacter(Enemy) : nullptr;
}

const std::string& SongConfig::LoadCharts() const {
    if (pendingCharts.empty()) {
        return chartError;
    }
    // Emptying the list before parsing makes this a one-time job: the next call returns at the top
    // with the same chartError.
    std::vector<PendingChart> pending = std::move(pendingCharts);
    pendingCharts.clear();
    for (std::size_t d = 0; d < pending.size() && d < Datas.size(); ++d) {
        if (pending[d].fullPath.empty()) {
            continue;
        }
        ChartLoadResult chart = LoadChartFile(pending[d].fullPath, pending[d].file);
        if (!chart) {
            if (chartError.empty()) {
                // Only the first problem is kept, yet the remaining charts are still parsed.
                chartError = pending[d].field + ": " + chart.error;
            }
            continue;
        }
        Datas[d].SongData = std::move(*chart.song);
    }
    return chartError;
}

} // namespace game
