# The game's random draws in headless runs: the same seed (or none) draws the same in every run,
# different seeds draw differently. Each run is a new player's first free spin of the lucky
# wheel. Called by CTest with -DLANEFIRE -DWORK -DASSETS.
include(${CMAKE_CURRENT_LIST_DIR}/ScriptChecks.cmake)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/spin.txt
  "wait 2\nnetwork on\nclick MainScreen/Side/OnClickLucky\nwait 1\nclick PopupLuckyWheel/ButtonFree\n"
  "wait 8\ndump out/spin.json\nquit\n")

# `out` ← the gold and lives after the first spin of a fresh run with the extra arguments ARGN.
function(first_spin out name)
  file(REMOVE_RECURSE ${WORK}/${name})
  file(MAKE_DIRECTORY ${WORK}/${name})
  execute_process(COMMAND ${LANEFIRE} --headless --data-dir ${WORK}/${name}/data --assets ${ASSETS}
                          --script ${WORK}/spin.txt ${ARGN}
                  WORKING_DIRECTORY ${WORK}/${name} RESULT_VARIABLE code ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${name}: exited with ${code}:\n${err}")
  endif()
  read_dump(${name}/out/spin.json)
  string(JSON gold GET "${save}" Gold)
  string(JSON lives GET "${save}" LifeCount)
  set(${out} "${gold} gold, ${lives} lives" PARENT_SCOPE)
endfunction()

first_spin(fixed1 fixed-1)
first_spin(fixed2 fixed-2)
if(NOT fixed1 STREQUAL fixed2)
  message(FATAL_ERROR "without --seed two headless runs differ: ${fixed1} / ${fixed2}")
endif()
first_spin(one seed-1-a --seed 1)
first_spin(oneAgain seed-1-b --seed 1)
if(NOT one STREQUAL oneAgain)
  message(FATAL_ERROR "--seed 1 drew differently in two runs: ${one} / ${oneAgain}")
endif()
# These seeds are known to pay different first spins (5000 and 200 gold).
first_spin(two seed-2 --seed 2)
if(one STREQUAL two)
  message(FATAL_ERROR "--seed 1 and --seed 2 drew the same: ${one}")
endif()
message(STATUS "first spins: without --seed ${fixed1}; --seed 1 ${one}; --seed 2 ${two}")
