# Runs lanefire-contactsheet headless on ${ASSETS} into ${WORK}. Pixels are never compared with
# anything.
#   CASE=shipped: the game's art. The run must succeed (every file loads, every cell draws
#     something), write as many pages as it says, and no page may be a near-blank picture.
#   CASE=broken: tests/broken-assets. The run must fail and name each fault: a file that does not
#     load, a pose a file lacks, and cells that draw nothing.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${SHEET} --headless --assets ${ASSETS} --out ${WORK}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT out MATCHES "wrote ([0-9]+) of ([0-9]+) pages")
  message(FATAL_ERROR "no page count in the output (${code}):\n${out}${err}")
endif()
set(written ${CMAKE_MATCH_1})
if(NOT written EQUAL CMAKE_MATCH_2)
  message(FATAL_ERROR "not every page was written: ${out}${err}")
endif()
file(GLOB pages ${WORK}/page-*.png)
list(LENGTH pages count)
if(NOT count EQUAL written)
  message(FATAL_ERROR "${count} PNG files in ${WORK}, the sheet says it wrote ${written}")
endif()

if(CASE STREQUAL "broken")
  if(code EQUAL 0)
    message(FATAL_ERROR "broken art should make the run fail:\n${err}")
  endif()
  foreach(expected "Broken.json: bones\\[1\\].parent" "Shy.json: no animation \"sad\""
                   "\\(Empty.json basic · idle @0.20s\\) draws nothing"
                   "\\(Empty.json basic · sad @0.20s\\) draws nothing")
    if(NOT err MATCHES "${expected}")
      message(FATAL_ERROR "expected a problem matching '${expected}' in:\n${err}")
    endif()
  endforeach()
  if(err MATCHES "\\((Shy.json|Broken.json)[^\n]*\\) draws nothing")
    message(FATAL_ERROR "a cell that draws, or says why it cannot, was called blank:\n${err}")
  endif()
  return()
endif()

if(NOT code EQUAL 0)
  message(FATAL_ERROR "lanefire-contactsheet failed (${code}):\n${out}${err}")
endif()
if(written LESS 10)
  message(FATAL_ERROR "only ${written} pages for the whole game's art")
endif()
# A full page of empty panels and captions compresses to about 20 KB; pages of art are larger.
foreach(page ${pages})
  file(SIZE ${page} size)
  if(size LESS 30000)
    message(FATAL_ERROR "${page} is only ${size} bytes: the art is missing from it")
  endif()
endforeach()
