// The browser build's main loop: the browser calls one frame per animation frame; nothing here
// waits or blocks, and the loop ends when the application asks to quit.
#ifdef __EMSCRIPTEN__

#include "engine/app/Application.h"
#include "engine/base/Log.h"

#include <emscripten.h>

#include <functional>
#include <string>

namespace engine {
namespace {

std::function<std::string()>& DumpSource() {
    static std::function<std::string()> source;
    return source;
}

void OneFrame(void* user) {
    auto& app = *static_cast<Application*>(user);
    const double start = emscripten_get_now();
    const bool running = app.RunFrame();
    const double work = emscripten_get_now() - start;
    // The page counts frames and the milliseconds the game spent in each (a figure of the phone
    // check), and takes its loading screen away after the first.
    EM_ASM(
        {
            if (Module.lanefireFrame)
                Module.lanefireFrame($0);
        },
        work);
    if (!running) {
        Log::Info("the game ended; reload the page to play again");
        emscripten_cancel_main_loop();
    }
}

} // namespace

void SetBrowserDumpSource(std::function<std::string()> source) {
    DumpSource() = std::move(source);
}

void RunInBrowser(Application& app) {
    // 0: at the browser's frame rate (requestAnimationFrame). `false`: this returns, and the
    // caller keeps the application alive as long as the page (Application::HandedToBrowser).
    emscripten_set_main_loop_arg(&OneFrame, &app, 0, false);
}

} // namespace engine

// The page reads the same document as the script language's `dump` (a read, changing nothing):
// window.lanefire.state() in web/shell.js.
extern "C" EMSCRIPTEN_KEEPALIVE const char* lanefire_dump() {
    static std::string text;
    text = engine::DumpSource() ? engine::DumpSource()() : std::string("null");
    return text.c_str();
}

#endif // __EMSCRIPTEN__
