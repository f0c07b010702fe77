# Plays one player's sessions: runs `lanefire --headless` on sessions/<CASE>/1.txt, 2.txt, … one
# after the other on the same data folder (the game restarts between them, and time passed in one
# run has passed for the next), keeps each run's stored files as WORK/after-<n>, then includes the
# case's check.cmake. A case whose runs follow a pattern writes them instead: its runs.cmake sets
# `runs` to the run names and writes each script as WORK/run-<name>.txt. A file before-<n>.cmake, if present, runs before run n (to edit the stored
# record as an older game version or a test fixture would). Called by CTest with -DLANEFIRE -DCASE
# -DSESSIONS -DWORK -DASSETS.
include(${CMAKE_CURRENT_LIST_DIR}/ScriptChecks.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data/prefs)
set(case_dir ${SESSIONS}/${CASE})
if(EXISTS ${case_dir}/runs.cmake)
  include(${case_dir}/runs.cmake)
else()
  file(GLOB scripts RELATIVE ${case_dir} ${case_dir}/[0-9]*.txt)
  list(SORT scripts COMPARE NATURAL)
  set(runs)
  foreach(script IN LISTS scripts)
    string(REGEX REPLACE "\\.txt$" "" run ${script})
    list(APPEND runs ${run})
    configure_file(${case_dir}/${script} ${WORK}/run-${run}.txt COPYONLY)
  endforeach()
endif()
if(NOT runs)
  message(FATAL_ERROR "${case_dir}: no run scripts (1.txt, 2.txt, …, or a runs.cmake)")
endif()

foreach(run IN LISTS runs)
  if(EXISTS ${case_dir}/before-${run}.cmake)
    include(${case_dir}/before-${run}.cmake)
  endif()
  execute_process(COMMAND ${LANEFIRE} --headless --data-dir ${WORK}/data --assets ${ASSETS} --script run-${run}.txt
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "run ${run} exited with ${code}; stderr:\n${err}")
  endif()
  file(COPY ${WORK}/data/prefs/ DESTINATION ${WORK}/after-${run})
endforeach()

include(${case_dir}/check.cmake)
