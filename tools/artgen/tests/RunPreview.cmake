# Runs lanefire-artpreview (${PREVIEW}) on a copy of one of the game's characters (${SOURCE}) whose
# file name is full of characters a shell or ImageMagick would act on, into ${WORK}. The run must
# succeed without any of them taking effect, and write a sheet of the expected size whose cells
# show art (a cell of nothing but its panel colour has no spread of colours at all).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/assets)
set(name "Pip'\$(touch ran)'s `touch ran` 100%d.json")
file(READ ${SOURCE} text)
file(WRITE "${WORK}/assets/${name}" "${text}")
execute_process(COMMAND ${PREVIEW} --assets ${WORK}/assets --cell 100x120 --out ${WORK}/sheet.png "${name}"
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "lanefire-artpreview failed (${code}):\n${out}${err}")
endif()
if(EXISTS ${WORK}/ran)
  message(FATAL_ERROR "a file name was run as a command")
endif()
if(NOT EXISTS ${WORK}/sheet.png)
  message(FATAL_ERROR "no sheet written:\n${out}${err}")
endif()
# Pip: the setup pose and six animations in one row of 100×120 cells under 14-pixel labels.
execute_process(COMMAND identify -format "%wx%h" ${WORK}/sheet.png OUTPUT_VARIABLE size)
if(NOT size STREQUAL "700x134")
  message(FATAL_ERROR "the sheet is ${size}, expected 700x134")
endif()
foreach(column RANGE 0 6)
  math(EXPR x "${column} * 100")
  execute_process(COMMAND convert ${WORK}/sheet.png -crop 100x120+${x}+14 -format "%[fx:standard_deviation]" info:
                  OUTPUT_VARIABLE spread)
  if(spread LESS 0.05)
    message(FATAL_ERROR "cell ${column} shows no art (spread of colours ${spread})")
  endif()
endforeach()
