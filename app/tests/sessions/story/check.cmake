read_dump(out/started.json)
expect_value("${doc}" "week started" PlayScreen screen)
expect_value("${doc}" "week started" STORY_MODE context modePlay)
expect_value("${doc}" "week started" Week0 context selectedWeek)
expect_value("${doc}" "week started" NORMAL context selectedDiff)
# The story event names the week, not the song.
expect_events(1 PlaySong "\"Song\":\"Week0\"" "\"Mode\":\"STORY_MODE\"" "\"Difficult\":\"NORMAL\"")
expect_events(1 ClickPlayMode "\"Placement\":\"Story\"")

# `start story` counts the quest and reports the week as the button does: two weeks started today.
read_dump(out/scripted.json)
expect_value("${doc}" "scripted start" Week1 context selectedWeek)
expect_quest("${save}" "scripted start" 2 2)
expect_events(1 PlaySong "\"Song\":\"Week1\"" "\"Mode\":\"STORY_MODE\"" "\"Difficult\":\"EASY\"")
