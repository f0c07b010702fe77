# Batched compiles (CMake's unity builds) for the module libraries of the GCC Release build of
# scripts/test.sh: GCC spends most of a compile of this tree reading the headers and instantiating
# the same templates, which a batch of sixteen files does once. The programs' own files (the game's
# executable, the benchmarks, the tools' main files) and the test programs are not batched.
#
#   cmake -DLANEFIRE_BATCH=ON ...
#
# These files keep helpers of the same name as a neighbour's in their anonymous namespaces (or an
# anonymous type in a named one), so they are compiled on their own. A new clash shows as a
# redefinition, an ambiguous call or a -Wsubobject-linkage error in a Unity/*.cxx file: add the
# file named in the error here. (The browser build batches the same libraries and keeps its own
# list, web/CMakeLists.txt, for the files it compiles.)
option(LANEFIRE_BATCH "Compile each module library's files in batches of 16" OFF)

set(LANEFIRE_UNBATCHED
    engine/audio/AudioFileDecoder.cpp
    engine/audio/TimeStretch.cpp
    engine/skeleton/SkeletonMeshBuilder.cpp
    engine/time/RoutineRunner.cpp
    game/content/RecordParser.cpp
    game/progress/SaveDocumentWriter.cpp
    game/screens/dating/PopupDate.cpp
    game/screens/meta/lives/PopupBuyLife.cpp
    game/screens/meta/quests/DailyQuestItem.cpp
    game/screens/meta/settings/PopupSetting.cpp
    game/screens/meta/wheel/PopupLuckyWheel.cpp
    game/songs/AutoCharter.cpp)

# Batches every module library's files; called once, after all folders are added.
function(lanefire_apply_batches)
  if(NOT LANEFIRE_BATCH)
    return()
  endif()
  foreach(layer engine game tools)
    get_property(modules GLOBAL PROPERTY LANEFIRE_MODULES_${layer})
    foreach(target ${modules})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "INTERFACE_LIBRARY")
        continue()
      endif()
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
      get_target_property(dir ${target} SOURCE_DIR)
      get_target_property(sources ${target} SOURCES)
      foreach(source ${sources})
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${dir}")
        file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
        if(relative IN_LIST LANEFIRE_UNBATCHED)
          set_source_files_properties("${path}" DIRECTORY "${dir}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()
