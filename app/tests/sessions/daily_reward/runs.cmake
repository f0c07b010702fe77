# Fourteen days, one start and one claim a day: the first week's table, then the later weeks'.
set(runs)
foreach(day RANGE 1 14)
  math(EXPR tile "(${day} - 1) % 7 + 1")
  set(script "# Day ${day}: claim tile ${tile}.\n")
  if(day GREATER 1)
    string(APPEND script "time-passes 86400\n")
  endif()
  string(APPEND script "wait 2\nexpect MainScreen/Side/OnClickReward/notiLogin shown\n"
                       "click MainScreen/Side/OnClickReward\nwait 1\n"
                       "click PopupDailyReward/Box/Tiles/Day${tile}/btnClaim\nwait 1\n"
                       "click PopupLuckyWheelReward/Close\nwait 1\n")
  if(day EQUAL 1)
    # A second claim on the same day is refused and pays nothing.
    string(APPEND script "click PopupDailyReward/Box/Tiles/Day2/btnClaim\nwait 0.5\n"
                         "expect-text PopupWarning/Box/MessageText Please comeback tomorrow!\nwait 2.5\n")
  endif()
  string(APPEND script "click PopupDailyReward/Box/CloseButton\nwait 1\n"
                       "expect MainScreen/Side/OnClickReward/notiLogin hidden\nquit\n")
  file(WRITE ${WORK}/run-${day}.txt "${script}")
  list(APPEND runs ${day})
endforeach()
