/*
 * Lets a script assert what is on screen. RegisterScriptExpectations hands the runner a handler
 * for each command; a handler looks its objects up afresh in the application's World, compares
 * them with the command's arguments and returns Ok or a Fail whose message gives the command, the
 * path where there is one, and what was found instead. Nothing is kept between commands, so a
 * result depends only on the world at that moment. The handlers index their required arguments
 * without checking the count, and so rely on the argument shapes given at registration.
 */
#include "app/ScriptExpectations.h"

#include "engine/app/Application.h"
#include "engine/app/ScriptRunner.h"
#include "engine/object/World.h"
#include "engine/render/SceneRenderer.h"
#include "engine/skeleton/SkeletonComponent.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace lanefire {
namespace {

using engine::ArgKind;
using engine::CommandResult;
using engine::ScriptCommand;
using engine::ScriptRunner;

// Texts are a few words; more than this is a typo in the script rather than a label.
constexpr std::size_t maxWords = 16;

// Returns an empty string for a valid state, otherwise the error. ExpectState relies on it: there,
// a word other than hidden, shown or enabled would be handled as if it were disabled.
std::string CheckState(const ScriptCommand& c) {
    const std::string& state = c.args[1];
    if (state != "shown" && state != "hidden" && state != "enabled" && state != "disabled") {
        return fmt::format("expect: '{}' is not shown, hidden, enabled or disabled", state);
    }
    return "";
}

CommandResult ExpectState(ScriptRunner& r, const ScriptCommand& c) {
    const std::string& path = c.args[0];
    const std::string& state = c.args[1];
    engine::World& world = r.App().GetWorld();
    engine::GameObject* active = world.FindObject(path);
    // Finding nothing is the passing case here, so an object that is inactive and a path that
    // matches no object both count as hidden.
    if (state == "hidden") {
        return active ? CommandResult::Fail(fmt::format("expect {} hidden: it is shown", path))
                      : CommandResult::Ok();
    }
    // The second lookup also takes in inactive objects and only picks the message: the object
    // exists but is hidden, or no path matches at all.
    if (!active) {
        return CommandResult::Fail(
            world.FindObject(path, true)
                ? fmt::format("expect {} {}: it is hidden", path, state)
                : fmt::format("expect {} {}: no object's path ends with it", path, state));
    }
    if (state == "shown") {
        return CommandResult::Ok();
    }
    const auto* control = active->GetComponent<engine::Selectable>();
    if (!control) {
        return CommandResult::Fail(fmt::format("expect {} {}: it has no control", path, state));
    }
    // Both sides are booleans, so one comparison serves both states: for "disabled" the right side
    // is false, and an interactable control fails.
    if (control->IsInteractable() != (state == "enabled")) {
        return CommandResult::Fail(fmt::format("expect {} {}: it is {}", path, state,
                                               control->IsInteractable() ? "enabled" : "disabled"));
    }
    return CommandResult::Ok();
}

CommandResult ExpectText(ScriptRunner& r, const ScriptCommand& c) {
    const std::string& path = c.args[0];
    std::string expected;
    // Words start at index 1, after the path, and the space goes in from the second word on:
    // arguments Title, Level, 3 give "Level 3".
    for (std::size_t i = 1; i < c.args.size(); ++i) {
        expected += (i > 1 ? " " : "") + c.args[i];
    }
    engine::GameObject* object = r.App().GetWorld().FindObject(path);
    if (!object) {
        return CommandResult::Fail(fmt::format("expect-text {}: no shown object's path ends with it", path));
    }
    const engine::Text* text = object->GetComponent<engine::Text>();
    // The object's own text wins; a child's is read only when it has none, so a path may name a
    // button rather than its label.
    if (!text) {
        text = object->GetComponentInChildren<engine::Text>();
    }
    if (!text) {
        return CommandResult::Fail(fmt::format("expect-text {}: it shows no text", path));
    }
    if (text->GetText() != expected) {
        return CommandResult::Fail(
            fmt::format("expect-text {}: reads '{}', not '{}'", path, text->GetText(), expected));
    }
    return CommandResult::Ok();
}

CommandResult ExpectSkeleton(ScriptRunner& r, const ScriptCommand& c) {
    const std::string& path = c.args[0];
    const std::string& file = c.args[1];
    engine::GameObject* object = r.App().GetWorld().FindObject(path);
    if (!object) {
        return CommandResult::Fail(
            fmt::format("expect-skeleton {}: no shown object's path ends with it", path));
    }
    auto* view = object->GetComponent<engine::SkeletonComponent>();
    if (!view) {
        view = object->GetComponentInChildren<engine::SkeletonComponent>();
    }
    // A view whose data is not set counts as showing nothing; the check also guards the sourceName
    // read below.
    if (!view || !view->skeletonData) {
        return CommandResult::Fail(fmt::format("expect-skeleton {}: it shows no skeleton", path));
    }
    // Only the last part of the source path is compared: "units/hero.json" matches hero.json, and
    // files of the same name in different folders are not told apart.
    const std::string shown = std::filesystem::path(view->skeletonData->sourceName).filename().string();
    if (shown != file) {
        return CommandResult::Fail(fmt::format("expect-skeleton {}: shows {}, not {}", path, shown, file));
    }
    // The skin is checked only when the script names one. A skeleton with no skin set is compared
    // as an empty name, so the null pointer is never read.
    if (c.args.size() > 2) {
        const engine::Skin* skin = view->GetSkeleton().GetSkin();
        const std::string worn = skin ? skin->name : "";
        if (worn != c.args[2]) {
            return CommandResult::Fail(
                fmt::format("expect-skeleton {}: wears skin '{}', not '{}'", path, worn, c.args[2]));
        }
    }
    return CommandResult::Ok();
}

// How far a label may spill out of its box before a player sees it: a pixel or two sideways, and
// vertically a third of a line (a font's line box is taller than its glyphs). A wrapped label is as
// wide as its box by construction, so only its lines can overflow.
constexpr float sidewaysSlack = 2;
constexpr float lineSlack = 0.35f;

// Lays every shown label out as it is drawn (the same font, size, outline and wrapping width,
// in design pixels) and names each one that does not fit its box.
CommandResult ExpectTextsFit(ScriptRunner& r, const ScriptCommand&) {
    engine::World& world = r.App().GetWorld();
    const auto* renderer = world.FindService<engine::SceneRenderer>();
    engine::FontRasterizer* fonts = renderer ? renderer->Fonts() : nullptr;
    if (!fonts) {
        return CommandResult::Fail("expect-texts-fit: this run draws no text");
    }
    // Misfits are gathered over the whole loop, so one run reports every label that spills rather
    // than the first.
    std::string misfits;
    int checked = 0;
    for (const engine::Text* text : world.FindObjectsOfType<engine::Text>()) {
        const auto* rect = text->GetGameObject().GetComponent<engine::RectTransform>();
        // With no characters, no box or no positive size there is nothing to measure; such labels
        // don't count as checked either.
        if (text->GetText().empty() || !rect || text->fontSize <= 0) {
            continue;
        }
        const engine::Rect box = rect->GetRect();
        engine::TextRequest request;
        request.fontPath = text->font;
        request.pixelSize = text->fontSize;
        request.outlinePixels = text->outlineWidth;
        // Rounded down so that lines wrap within the box: a width of 120.7 wraps at 120. Zero is
        // passed for labels that don't wrap.
        request.wrapWidth = text->wrap ? static_cast<int>(std::floor(box.width)) : 0;
        request.align = text->alignment;
        request.text = text->GetText();
        const auto laidOut = fonts->Rasterize(request);
        if (!laidOut) {
            continue; // the rasterizer has said why in the log
        }
        ++checked;
        // The outline adds its width on both sides of the measured image and is taken off again,
        // so only the text itself must fit: 106 px wide with an outline of 3 counts as 100.
        const auto outline = static_cast<float>(2 * text->outlineWidth);
        const float w = static_cast<float>(laidOut->fill.width) - outline;
        const float h = static_cast<float>(laidOut->fill.height) - outline;
        const bool tooWide = !text->wrap && w > box.width + sidewaysSlack;
        // The vertical slack grows with the font: at size 20 it is 7 px, so a box 30 high accepts
        // up to 37.
        const bool tooTall = h > box.height + lineSlack * static_cast<float>(text->fontSize);
        if (tooWide || tooTall) {
            misfits +=
                fmt::format("\n  {} '{}': {:.0f}x{:.0f} px in a {:.0f}x{:.0f} box",
                            text->GetGameObject().Path(), text->GetText(), w, h, box.width, box.height);
        }
    }
    if (!misfits.empty()) {
        return CommandResult::Fail("expect-texts-fit: these labels spill out of their boxes:" + misfits);
    }
    // Having measured no label is a failure, otherwise the check would pass on a screen where no
    // text was laid out.
    return checked ? CommandResult::Ok() : CommandResult::Fail("expect-texts-fit: no text is shown");
}

} // namespace

void RegisterScriptExpectations(ScriptRunner& runner) {
    runner.RegisterCommand(
        "expect", {"PATH shown|hidden|enabled|disabled", {ArgKind::Word, ArgKind::Word}, -1, CheckState},
        ExpectState);
    // One more than maxWords, because the path takes the first place: 17 arguments in all.
    std::vector<ArgKind> words(maxWords + 1, ArgKind::Word);
    runner.RegisterCommand("expect-text", {"PATH WORD...", std::move(words), 2}, ExpectText);
    runner.RegisterCommand("expect-skeleton",
                           {"PATH FILE [SKIN]", {ArgKind::Word, ArgKind::Word, ArgKind::Word}, 2},
                           ExpectSkeleton);
    runner.RegisterCommand("expect-texts-fit", {"", {}, 0}, ExpectTextsFit);
}

} // namespace lanefire
