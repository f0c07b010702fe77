#include "engine/object/AsyncOperation.h"

namespace engine {

AsyncOperation::AsyncOperation(int buildIndex_, std::string sceneName_, bool additive_)
    : buildIndex(buildIndex_), sceneName(std::move(sceneName_)), additive(additive_) {}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> fn) {
    if (!fn) {
        return;
    }
    if (done) {
        fn(*this);
    } else {
        completed.push_back(std::move(fn));
    }
}

void AsyncOperation::Complete() {
    progress = 1;
    done = true;
    // Taken out first: a callback may add another, which then runs at once.
    auto callbacks = std::move(completed);
    completed.clear();
    for (auto& fn : callbacks) {
        fn(*this);
    }
}

} // namespace engine
