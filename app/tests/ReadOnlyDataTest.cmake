# A data folder that exists but cannot be written: the player is told once, on the main screen,
# that progress can't be saved; one line goes to the log; the game goes on. The game runs as a
# user without write permission (root would ignore the folder's mode). Called by CTest with
# -DLANEFIRE -DWORK -DASSETS.
include(${CMAKE_CURRENT_LIST_DIR}/ScriptChecks.cmake)

execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(stage "")
if(uid STREQUAL "0")
  # The user the game then runs as must reach the program, the content and the run's folder
  # wherever the build tree lies (a checkout under a private home folder, say): all three go to a
  # folder of their own under /tmp.
  string(RANDOM LENGTH 8 tag)
  set(stage /tmp/lanefire-read-only-${tag})
  file(REMOVE_RECURSE ${stage})
  file(MAKE_DIRECTORY ${stage})
  execute_process(COMMAND chmod 755 ${stage})
  file(COPY ${LANEFIRE} DESTINATION ${stage})
  file(COPY ${ASSETS}/ DESTINATION ${stage}/assets)
  get_filename_component(program ${LANEFIRE} NAME)
  set(LANEFIRE ${stage}/${program})
  set(ASSETS ${stage}/assets)
  set(WORK ${stage}/run)
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data/prefs ${WORK}/out)
set(prefs ${WORK}/data/prefs)
file(WRITE ${WORK}/run.txt
  "wait 2\n"
  "dump out/notice.json\n"
  "screenshot out/notice.png\n"
  "expect-text PopupWarning/Box/MessageText Progress can't be saved: the data folder cannot be written (Permission denied)\n"
  "wait 5\n"
  "expect PopupWarning hidden\n"
  "# The game goes on: a free spin pays (and saves, and fails to, again).\n"
  "network on\n"
  "click MainScreen/Side/OnClickLucky\n"
  "wait 1\n"
  "click PopupLuckyWheel/ButtonFree\n"
  "wait 8\n"
  "dump out/spun.json\n"
  "click PopupLuckyWheelReward/Close\n"
  "wait 1\n"
  "click PopupLuckyWheel/Close\n"
  "wait 1\n"
  "# Back on the main screen from another screen: the notice is not shown again.\n"
  "click MainScreen/Bottom/OnClickShop\n"
  "wait 1\n"
  "click ShopScreen/Top/ButtonBack\n"
  "wait 1\n"
  "dump out/back.json\n"
  "quit\n")
set(as_user)
if(uid STREQUAL "0")
  set(as_user setpriv --reuid=nobody --regid=nogroup --clear-groups)
endif()
# Everyone may read the run and write its pictures; nobody may write the data folder.
execute_process(COMMAND chmod -R a+rX ${WORK})
execute_process(COMMAND chmod a+rwx ${WORK}/out)
execute_process(COMMAND chmod -R a-w ${WORK}/data)
execute_process(COMMAND ${as_user} ${LANEFIRE} --headless --data-dir ${WORK}/data --assets ${ASSETS} --script run.txt
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out)
execute_process(COMMAND chmod -R u+w ${WORK}/data)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the run exited with ${code}; stderr:\n${err}")
endif()

file(READ ${WORK}/out/notice.json doc)
expect_value("${doc}" "notice" "MainScreen" screen)
expect_value("${doc}" "notice" "PopupWarning" popups 0)
file(READ ${WORK}/out/spun.json doc)
expect_value("${doc}" "after the spin" "PopupLuckyWheelReward" popups 1)
file(READ ${WORK}/out/back.json doc)
expect_value("${doc}" "back on the main screen" "MainScreen" screen)
expect_length("${doc}" "back on the main screen" 0 popups)

string(REGEX MATCHALL "cannot save" failures "${err}")
list(LENGTH failures count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one log line about failed saves, found ${count}:\n${err}")
endif()
file(GLOB stored ${prefs}/*)
if(stored)
  message(FATAL_ERROR "the read-only folder was written: ${stored}")
endif()
if(stage)
  file(REMOVE_RECURSE ${stage})
endif()
