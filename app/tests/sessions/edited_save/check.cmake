# What each edited document left: the record the game kept, the copy set aside, and the record
# the player saw (checked by the runs' expect lines and the dumps).
function(aside_copies run prefix out)
  file(GLOB copies RELATIVE ${WORK}/after-${run} ${WORK}/after-${run}/GameData.${prefix}-*)
  set(${out} "${copies}" PARENT_SCOPE)
endfunction()

# Exactly one copy set aside with `prefix` after `run`, and it is the edited document byte for byte.
function(expect_one_aside_copy run prefix)
  aside_copies(${run} ${prefix} copies)
  list(LENGTH copies n)
  if(NOT n EQUAL 1)
    message(FATAL_ERROR "run ${run}: expected one ${prefix} copy, found '${copies}'")
  endif()
  file(READ ${WORK}/after-${run}/${copies} kept)
  file(READ ${WORK}/edited-${run} edited)
  if(NOT kept STREQUAL edited)
    message(FATAL_ERROR "run ${run}: the copy set aside is not the edited document")
  endif()
endfunction()

# Run 3: mended; the edited document is kept aside byte for byte.
expect_one_aside_copy(3 mended)
read_stored_save(3)
expect_value("${save}" "run 3" 3 LifeCount)
expect_value("${save}" "run 3" 1000 Gold)
read_dump(out/3.json)
expect_value("${doc}" "run 3" PopupWarning popups 1)

# Run 4: damaged; set aside, the last good copy in its place.
expect_one_aside_copy(4 damaged)
read_stored_save(4)
expect_value("${save}" "run 4" 1000 Gold)

# Run 5: both values mended at once, one more copy kept.
aside_copies(5 mended mended)
list(LENGTH mended n)
if(NOT n EQUAL 2)
  message(FATAL_ERROR "run 5: expected a second mended copy, found '${mended}'")
endif()
read_stored_save(5)
expect_value("${save}" "run 5" 1 DailyRewardCount)
expect_value("${save}" "run 5" 2000 Gold)
string(JSON wheel GET "${save}" TimeLuckyWheel)
if(wheel MATCHES "^9999")
  message(FATAL_ERROR "run 5: the free spin is still dated ${wheel}")
endif()
