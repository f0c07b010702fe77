// The styles file: the committed one reads, and a broken one says which field is wrong.

#include "tools/songgen/Style.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

std::string Committed() {
    std::ifstream in(songgen::StylesFile());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Passes the text through a temporary file, because LoadStyles takes a path. An empty result means
// the styles loaded without an error; an exception not derived from std::runtime_error escapes and
// fails the test.
std::string ErrorOf(const std::string& text) {
    const fs::path file =
        fs::temp_directory_path() / ("songgen-styles-" + std::to_string(::getpid()) + ".json");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadStyles opens it.
    std::ofstream(file) << text;
    std::string error;
    try {
        songgen::LoadStyles(file.string());
    } catch (const std::runtime_error& e) {
        error = e.what();
    }
    fs::remove(file);
    return error;
}

TEST(StyleFile, TheCommittedStylesReadWithTheMenuLoopAfterItsBase) {
    const songgen::StyleBook book = songgen::LoadStyles(songgen::StylesFile());
    ASSERT_EQ(book.styles.size(), songgen::Styles().size());
    EXPECT_EQ(book.menu.name, "menu");
    // Index 5 must be the position of the style the menu names as its base, so reordering the
    // styles means changing it here and below.
    EXPECT_EQ(book.menu.lead.wave, book.styles[5].lead.wave) << "the menu keeps its base style's voices";
    EXPECT_NE(book.menu.drums.kick, book.styles[5].drums.kick) << "with a groove of its own";
}

TEST(StyleFile, ABrokenFileNamesTheField) {
    const std::string good = Committed();
    // Each edit relies on its pattern occurring in the committed file. Without a match
    // regex_replace returns the text unchanged, ErrorOf gives an empty string and the case fails.
    // The dots in the kick pattern match any character; its replacement has 14 steps where 16 are
    // expected.
    const std::pair<std::string, std::string> cases[] = {
        {std::regex_replace(good, std::regex("\"staccato\": 0.8"), "\"stacatto\": 0.8",
                            std::regex_constants::format_first_only),
         "styles[0].stacatto: is not a setting here"},
        {std::regex_replace(good, std::regex("X.......X.x....."), "X.......X.x...",
                            std::regex_constants::format_first_only),
         "styles[0].drums.kick: expected 16 steps"},
        {std::regex_replace(good, std::regex("\"bassKind\": \"chip\""), "\"bassKind\": \"tuba\""),
         "styles[0].bassKind: \"tuba\" is not a known kind"},
        {std::regex_replace(good, std::regex("\"base\": \"lo-fi\""), "\"base\": \"polka\""),
         "menu.base: \"polka\" names no style"},
        {"{\"styles\": [", "not valid JSON"},
    };
    for (const auto& [text, message] : cases) {
        const std::string error = ErrorOf(text);
        // A substring match, so the error may carry more text around the expected part.
        EXPECT_NE(error.find(message), std::string::npos) << "expected: " << message << "\n  got: " << error;
    }
}

} // namespace
