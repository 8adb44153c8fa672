# Shared build helpers.

# Our own code builds with every usual warning; with TRANQUO_WERROR (on in every preset) a
# warning stops the build.
function(tranquo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(TRANQUO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # g++ 12 optimising `"text" + std::string(...)` inlines the string's insert and then reports
  # a memcpy overlap that cannot happen (-Wrestrict, GCC bug 105329; fixed in g++ 13). Messages
  # are built that way everywhere, so the false report is silenced in optimised builds.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
  endif()
endfunction()

if(TRANQUO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Adds every immediate subfolder that has a CMakeLists.txt, in name order.
function(tranquo_add_subdirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${child}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# tranquo_library(name SOURCES ... LIBS ...): a library of our code, included from the repo root.
function(tranquo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  tranquo_warnings(${name})
endfunction()

# tranquo_game_library(name SOURCES ... LIBS ...): a mini-game's library; the game executable
# links every one of them (app/games.cpp registers their scenes).
function(tranquo_game_library name)
  tranquo_library(${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY TRANQUO_GAME_LIBRARIES ${name})
endfunction()

# tranquo_test(name SOURCES ... LIBS ... [TIMEOUT seconds]): a GoogleTest executable registered
# with ctest; TIMEOUT, for a program whose tests play long runs, replaces the preset's limit.
function(tranquo_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_compile_definitions(${name} PRIVATE TRANQUO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TRANQUO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  tranquo_warnings(${name})
  set(timeout "")
  if(ARG_TIMEOUT)
    set(timeout TIMEOUT ${ARG_TIMEOUT})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;LP_NUM_THREADS=2" ${timeout})
endfunction()

# tranquo_bench(name SOURCES ... LIBS ...): a Google Benchmark executable (not run by ctest).
function(tranquo_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  tranquo_warnings(${name})
endfunction()

# tranquo_game_script(name script): the game played from a first start by a script (path relative
# to the calling folder), as a player would; screenshots land in <build>/.../<name>-shots.
function(tranquo_game_script name script)
  add_test(NAME tranquo_script_${name}
    COMMAND sh -c "rm -rf \"$1\" && exec \"$0\" --headless --script \"$2\" --data-dir \"$1\" --screenshots \"$3\""
      $<TARGET_FILE:tranquo> "${CMAKE_CURRENT_BINARY_DIR}/${name}-data"
      "${CMAKE_CURRENT_SOURCE_DIR}/${script}" "${CMAKE_CURRENT_BINARY_DIR}/${name}-shots")
  set_tests_properties(tranquo_script_${name} PROPERTIES TIMEOUT 900 LABELS script
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;LP_NUM_THREADS=4")
endfunction()
