/*
 * Checks how script text becomes a list of commands, and the exact message when it cannot. The
 * whole text is parsed before anything runs, so these tests need an application to build the
 * runner but run no frames. One bad line refuses the whole script, and the message names the file
 * and the line.
 */
#include "engine/app/Application.h"
#include "engine/app/ScriptRunner.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct BadScript {
    const char* text;
    const char* error; // the whole message expected
};

class ScriptParsing : public ::testing::TestWithParam<BadScript> {};

} // namespace

TEST_P(ScriptParsing, BadLineIsNamedAndNothingIsKept) {
    auto app = Application::CreateHeadless();
    ScriptRunner runner(*app);
    std::string error;
    EXPECT_FALSE(runner.LoadText(GetParam().text, "script.txt", error));
    EXPECT_EQ(error, GetParam().error);
    // The good lines before the bad one are dropped too: in the first case frames 1 parses, yet no
    // command is left to run.
    EXPECT_TRUE(runner.Commands().empty());
    EXPECT_EQ(app->FramesRun(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptParsing,
    ::testing::Values(
        BadScript{"frames 1\njump 3\n", "script.txt:2: unknown command 'jump'"},
        BadScript{"# setup\n\n  frames\n", "script.txt:3: frames takes 1 argument (frames N), got 0"},
        BadScript{"tap 10\n", "script.txt:1: tap takes 2 arguments (tap X Y), got 1"},
        BadScript{"quit now\n", "script.txt:1: quit takes 0 arguments (quit), got 1"},
        BadScript{"frames 1\nframes ten\n", "script.txt:2: frames: 'ten' is not a whole number of 0 or more"},
        BadScript{"frames 1.5\n", "script.txt:1: frames: '1.5' is not a whole number of 0 or more"},
        BadScript{"frames -3\n", "script.txt:1: frames: '-3' is not a whole number of 0 or more"},
        BadScript{"tap 10 1e999\n", "script.txt:1: tap: '1e999' is not a number"},
        BadScript{"wait -1\n", "script.txt:1: wait: '-1' is not a number of seconds of 0 or more"},
        BadScript{"network yes\n", "script.txt:1: network: 'yes' is neither on nor off"},
        BadScript{"autoplay ON\n", "script.txt:1: autoplay: 'ON' is neither on nor off"},
        BadScript{"start free 3\n", "script.txt:1: start free takes 2 more arguments (SONG DIFF)"},
        BadScript{"start story 2 MEDIUM\n", "script.txt:1: start: 'MEDIUM' is not EASY, NORMAL or HARD"},
        BadScript{"start arcade\n", "script.txt:1: start: 'arcade' is not free, story or endless"},
        BadScript{"frames 1 # fine\r\nrelease\r\ndump\r\n",
                  "script.txt:3: dump takes 1 argument (dump PATH), got 0"}));

TEST(ScriptParsing, CommentsBlankLinesAndSpacingAreSkipped) {
    auto app = Application::CreateHeadless();
    ScriptRunner runner(*app);
    std::string error;
    ASSERT_TRUE(runner.LoadText("# a comment\n\n\tframes   3  # trailing\n   \nstart endless\r\n"
                                "device-clock-shift -86400\nkey Escape",
                                "s.txt", error))
        << error;
    ASSERT_EQ(runner.Commands().size(), 4u);
    EXPECT_EQ(runner.Commands()[0].name, "frames");
    EXPECT_EQ(runner.Commands()[0].Integer(0), 3);
    EXPECT_EQ(runner.Commands()[0].line, 3);
    EXPECT_EQ(runner.Commands()[1].args, (std::vector<std::string>{"endless"}));
    EXPECT_EQ(runner.Commands()[2].Number(0), -86400.0);
    EXPECT_EQ(runner.Commands()[3].line, 7);
}

TEST(ScriptParsing, MissingFileIsNamed) {
    auto app = Application::CreateHeadless();
    ScriptRunner runner(*app);
    std::string error;
    EXPECT_FALSE(runner.Load("/nonexistent/run.txt", error));
    EXPECT_EQ(error, "/nonexistent/run.txt: cannot read it");
}
