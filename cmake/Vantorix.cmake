# Helpers shared by every module of the project.

# Our own code builds with all warnings as errors; third-party headers come in as SYSTEM.
function(vx_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  # GCC 12 reports uninitialised members inside std::variant and std::optional at -O2 that
  # cannot happen; its own bug tracker has many of these. Clang keeps the check.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
  # GCC 12 at -O3 reports overlapping memcpy inside libstdc++'s std::string concatenation
  # that cannot happen (its bug 105651); later GCC and Clang keep the check.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# vx_library(name [INTERFACE] SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# One layer: a library whose headers are included by their path from the project's top
# folder ("engine/core/GameObject.h"). Its include root holds only its own folder, and the
# roots of the layers it links come with them, so including a header of a layer it does
# not link fails to build. A layer may link only layers defined before it (lower ones).
function(vx_library name)
  cmake_parse_arguments(ARG "INTERFACE" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  foreach(dep IN LISTS ARG_DEPS ARG_PRIVATE_DEPS)
    if(dep MATCHES "^vx_" AND NOT TARGET ${dep})
      message(FATAL_ERROR "${name} links ${dep}, which is not a layer below it")
    endif()
  endforeach()

  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/layers/${name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)

  if(ARG_INTERFACE)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    vx_warnings(${name})
  endif()

  set(layers "")
  foreach(dep IN LISTS ARG_DEPS ARG_PRIVATE_DEPS)
    if(dep MATCHES "^vx_")
      list(APPEND layers ${dep})
    endif()
  endforeach()
  list(JOIN layers " " layers)
  set_property(GLOBAL APPEND PROPERTY VX_LAYER_GRAPH "${name} (${folder}): ${layers}")
endfunction()

file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/layers/tests)
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/tests ${PROJECT_BINARY_DIR}/layers/tests/tests SYMBOLIC)

# Writes the layer graph, lowest first, one line a layer and the layers it links
# (scripts/layers prints it).
function(vx_write_layer_graph)
  get_property(graph GLOBAL PROPERTY VX_LAYER_GRAPH)
  list(JOIN graph "\n" text)
  file(WRITE ${PROJECT_BINARY_DIR}/layers.txt "${text}\n")
endfunction()

# vx_test(name SOURCES ... DEPS ... [LOCK resource]): one GoogleTest binary; each test case
# becomes a ctest test. Tests that share a LOCK never run at the same time.
function(vx_test name)
  cmake_parse_arguments(ARG "" "LOCK" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE VX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Test helpers are included as "tests/<layer>/X.h"; the code under test only through
  # the layers the test links.
  target_include_directories(${name} PRIVATE ${PROJECT_BINARY_DIR}/layers/tests)
  vx_warnings(${name})
  set(lock "")
  if(ARG_LOCK)
    set(lock RESOURCE_LOCK ${ARG_LOCK})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy" ${lock})
endfunction()

# vx_runs_program(target): a test that starts the game's program as a subprocess, as a
# player or a script would. VX_VANTORIX_BIN is its path and VX_EMULATOR what comes before it
# on a shell command line: empty, or in a cross build the emulator's words and a space (no
# binfmt_misc is assumed, so the kernel alone could not start the program).
function(vx_runs_program target)
  set(emulator "")
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
    string(APPEND emulator " ")
  endif()
  target_compile_definitions(${target} PRIVATE VX_VANTORIX_BIN="$<TARGET_FILE:vantorix>" VX_EMULATOR="${emulator}")
  add_dependencies(${target} vantorix)
endfunction()

# Every program of the build may open the desktop backend module: each one builds it too
# (the module links the layers, so the layers cannot depend on it).
function(vx_programs_need_backend dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      add_dependencies(${target} vantorix-sdl)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    vx_programs_need_backend(${sub})
  endforeach()
endfunction()
