# One static library per module folder, tests from the folder's tests/ beside it.
#
#   lanefire_module(engine_tween DEPS engine_object engine_time)
#   lanefire_module(engine_render PARTS raster DEPS engine_object engine_base)
#
# Sources are the .cpp files directly in the calling folder and in each of its PARTS (subfolders
# that belong to the same library); tests are tests/*.cpp of each of them, linked into
# <name>_tests and registered with CTest. DEPS are all the modules its files may include.
function(lanefire_module name)
  cmake_parse_arguments(ARG "" "" "PARTS;DEPS;TEST_DEPS" ${ARGN})
  set(folders ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(part ${ARG_PARTS})
    list(APPEND folders ${CMAKE_CURRENT_SOURCE_DIR}/${part})
  endforeach()
  list(TRANSFORM folders APPEND /*.cpp OUTPUT_VARIABLE source_globs)
  list(TRANSFORM folders APPEND /tests/*.cpp OUTPUT_VARIABLE test_globs)
  file(GLOB sources CONFIGURE_DEPENDS ${source_globs})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()

  set_target_properties(${name} PROPERTIES LANEFIRE_MODULE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX MATCH "^[a-z]+" layer ${name})
  set_property(GLOBAL APPEND PROPERTY LANEFIRE_MODULES_${layer} ${name})

  file(GLOB tests CONFIGURE_DEPENDS ${test_globs})
  if(LANEFIRE_TESTS AND tests)
    add_executable(${name}_tests ${tests})
    target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${name}_tests PRIVATE LANEFIRE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    set_target_properties(${name}_tests PROPERTIES LANEFIRE_TESTS_OF ${name})
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "LANEFIRE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  endif()
endfunction()

# Adds every subfolder of the calling folder that has a CMakeLists.txt, at any depth
# below `root` modules (so game/screens/menus is found).
function(lanefire_add_module_folders)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(file ${lists})
    get_filename_component(dir ${file} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()

# Writes every target of the tree with its sources and the libraries it links directly to
# ${CMAKE_BINARY_DIR}/module-graph.txt, and registers the test that compares each quoted
# #include against them (scripts/check-layers.py): a file may include only its own module and
# the modules its target declares. Call once, at the end of the top-level CMakeLists.txt.
function(lanefire_check_layers)
  set(out "")
  set(dirs ${PROJECT_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY|EXECUTABLE)$")
        continue()
      endif()
      get_target_property(source_dir ${target} SOURCE_DIR)
      string(APPEND out "target\t${target}\t${type}\t${source_dir}\n")
      get_target_property(module_dir ${target} LANEFIRE_MODULE_DIR)
      if(module_dir)
        string(APPEND out "module\t${target}\t${module_dir}\n")
      endif()
      get_target_property(tested ${target} LANEFIRE_TESTS_OF)
      if(tested)
        string(APPEND out "testof\t${target}\t${tested}\n")
      endif()
      if(type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
      else()
        get_target_property(links ${target} LINK_LIBRARIES)
        get_target_property(sources ${target} SOURCES)
        foreach(source ${sources})
          cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
          string(APPEND out "source\t${target}\t${source}\n")
        endforeach()
      endif()
      foreach(link ${links})
        if(TARGET ${link})
          string(APPEND out "link\t${target}\t${link}\n")
        endif()
      endforeach()
    endforeach()
  endwhile()
  file(WRITE ${CMAKE_BINARY_DIR}/module-graph.txt "${out}")

  if(LANEFIRE_TESTS)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    add_test(NAME lanefire_layers
             COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check-layers.py
                     --root ${PROJECT_SOURCE_DIR} --graph ${CMAKE_BINARY_DIR}/module-graph.txt)
    add_test(NAME lanefire_layers_checker
             COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/tests/check_layers_test.py)
    # Managers are reached as Singleton<X>::Instance() / ::Existing(), never as X::Instance().
    add_test(NAME lanefire_managers
             COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check-managers.py --root ${PROJECT_SOURCE_DIR})
    add_test(NAME lanefire_managers_checker
             COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/tests/check_managers_test.py)
    # The batches of batched compiles keep files whose helpers would clash apart.
    add_test(NAME lanefire_unity_groups
             COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/tests/unity_groups_test.py)
  endif()
endfunction()
