# The rating popup after the first win only.
read_dump(out/win1.json)
expect_value("${doc}" "first win" WinScreen screen)
expect_value("${doc}" "first win" PopupRate popups 0)
read_dump(out/win2.json)
expect_value("${doc}" "second win" WinScreen screen)
expect_length("${doc}" "second win" 0 popups)

# "level_engage_passed" once, on the fifth win; each win sends its "level_engage".
expect_events(1 level_engage_passed "\"EngageWithLevel\":5")
expect_events(4 level_engage "\"Result\":\"Win\"")
read_dump(out/win5.json)
expect_value("${save}" "fifth win" ON TrackedLevelEngagePassed)
read_dump(out/win6.json)
expect_value("${save}" "sixth win" 6 PlayCount)
