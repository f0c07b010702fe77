# Imported songs end to end: `lanefire import` on the command line, then a script in a fresh
# folder that plays the import (CASE mysongs_play: script commands; mysongs_tab: taps on the My
# songs tab). Checks the win, the full combo, and that the best result went to its own key and
# not into the save. Called by CTest with -DLANEFIRE -DCASE -DSCRIPTS -DWORK -DASSETS -DFIXTURES.
include(${CMAKE_CURRENT_LIST_DIR}/ScriptChecks.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data/prefs)

# The command line: the id it prints is the one the manifest holds.
execute_process(COMMAND ${LANEFIRE} import ${FIXTURES}/click120.json --data-dir ${WORK}/cli
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "lanefire import failed (${code}): ${err}")
endif()
if(NOT out MATCHES "imported \"Click Sections\" as ([0-9a-f]+): NORMAL 8 notes")
  message(FATAL_ERROR "unexpected import report: ${out}")
endif()
set(ID ${CMAKE_MATCH_1})
file(READ ${WORK}/cli/songs/${ID}/manifest.json manifest)
string(JSON manifest_id GET "${manifest}" id)
if(NOT manifest_id STREQUAL ID)
  message(FATAL_ERROR "the manifest says ${manifest_id}, the command said ${ID}")
endif()
execute_process(COMMAND ${LANEFIRE} import ${FIXTURES}/missing --data-dir ${WORK}/cli
                RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 1 OR NOT err MATCHES "lanefire import: .*/missing: no such file or folder")
  message(FATAL_ERROR "a missing path gave ${code}: ${err}")
endif()

configure_file(${SCRIPTS}/${CASE}.txt ${WORK}/script.txt @ONLY)
execute_process(COMMAND ${LANEFIRE} --headless --data-dir ${WORK}/data --assets ${ASSETS} --script script.txt
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "exit code ${code}; stderr:\n${err}")
endif()
read_dump(out/win.json)
expect_value("${doc}" "after the song" WinScreen screen)
string(JSON move GET "${doc}" match move)
string(JSON max GET "${doc}" match maxMove)
string(JSON perfect GET "${doc}" match perfectCount)
if(max EQUAL 0 OR NOT move EQUAL max OR NOT perfect EQUAL max)
  message(FATAL_ERROR "the bot caught ${move} of ${max} notes, ${perfect} perfect")
endif()
# The best result is the import's own; the catalogue's lists stay untouched.
file(READ ${WORK}/data/prefs/MySongsBest best)
string(JSON stored LENGTH "${best}")
if(NOT stored EQUAL 1)
  message(FATAL_ERROR "MySongsBest holds ${stored} songs: ${best}")
endif()
string(JSON host_best GET "${save}" ListScoreFreeNormal 1)
string(JSON host_best_hard GET "${save}" ListScoreFreeHard 1)
if(NOT host_best EQUAL 0 OR NOT host_best_hard EQUAL 0)
  message(FATAL_ERROR "the import's score went into the save's lists")
endif()
