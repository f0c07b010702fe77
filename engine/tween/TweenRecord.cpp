#include "engine/tween/TweenRecord.h"

namespace engine::detail {

TweenValue Interpolate(const TweenRecord& record, float eased) {
    // a + (b − a)·1 need not equal b in floating point; a finished tween must land on b.
    if (eased == 1) {
        return record.to;
    }
    if (eased == 0) {
        return record.from;
    }
    TweenValue out;
    for (int i = 0; i < 4; ++i) {
        out.v[i] = Lerp(record.from.v[i], record.to.v[i], eased);
    }
    return out;
}

} // namespace engine::detail
