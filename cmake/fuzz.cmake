# Fuzz targets, one for each parser of bytes from outside the program:
# tests/fuzz/<name>_fuzz.cpp, with its seed inputs in tests/fuzz/corpus/<name>/.
#
# In the ordinary build each target's entry point is linked with a replay
# program that ctest runs over the target's corpus, so every test run (GCC
# included) exercises them. With VELMORA_FUZZ (clang; `make fuzz`) they are
# built as libFuzzer programs instead, everything instrumented for coverage
# and under AddressSanitizer and UndefinedBehaviorSanitizer.
#
# Included after the unit-test sources are gathered and before their
# executable is made: the fuzz sources are not unit tests.
option(VELMORA_FUZZ "Build the libFuzzer targets (clang only)" OFF)

list(FILTER unit_test_sources EXCLUDE REGEX ".*/tests/fuzz/.*")

# Each row: the target's name and the libraries it needs, comma-separated.
set(VELMORA_FUZZ_TARGETS
  "key_decoder|velmora_platform"
  "frame_render|velmora_platform,GTest::gtest"
  "config|velmora_app"
  "question_bank|velmora_exam_core"
  "bank_check|velmora_exam_core"
  "text_loader|velmora_reader"
  "number_prompt|velmora_antenna"
  "pool_text|velmora_exam_core"
  "pool_docx|velmora_exam_core,PkgConfig::LIBZIP"
)

if(VELMORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VELMORA_FUZZ needs clang: configure with CXX=clang++")
  endif()
  # Applies to every target of the build, those made before this file too.
  string(APPEND CMAKE_CXX_FLAGS
         " -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
         " -fno-omit-frame-pointer")
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -fsanitize=address,undefined")
  add_custom_target(fuzz_targets)
  set(fuzz_names)
endif()

foreach(row ${VELMORA_FUZZ_TARGETS})
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 libraries)
  string(REPLACE "," ";" libraries "${libraries}")
  set(source ${CMAKE_SOURCE_DIR}/tests/fuzz/${name}_fuzz.cpp)
  if(VELMORA_FUZZ)
    set(target fuzz_${name})
    add_executable(${target} ${source})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(fuzz_targets ${target})
    list(APPEND fuzz_names ${name})
  else()
    set(target fuzz_replay_${name})
    add_executable(${target} ${source} ${CMAKE_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
    add_test(NAME Fuzz.${name}.corpus
             COMMAND ${target} ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${libraries})
endforeach()

if(VELMORA_FUZZ)
  # What scripts/run-fuzz.sh runs, one name a line.
  list(JOIN fuzz_names "\n" fuzz_list)
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz/targets.txt "${fuzz_list}\n")
endif()
