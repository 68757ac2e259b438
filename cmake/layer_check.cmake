# Shows that the include roots keep the layers one way: each case compiles a
# file holding one include with exactly the include root the library builds
# with. "refused" cases must fail for the missing header and for nothing
# else; "ok" cases must compile, which also shows the header stands alone.
set(VELMORA_LAYER_CASES
  "velmora_base|platform/platform.h|refused"
  "velmora_base|base/strings.h|ok"
  "velmora_platform|ui/screen.h|refused"
  "velmora_ui|app/app.h|refused"
  "velmora_ui|base/number_text.h|ok"
  "velmora_app|reader/reader.h|refused"
  "velmora_app|shell/menu_table.h|refused"
  "velmora_app|ui/console.h|ok"
  "velmora_exam_core|ui/window.h|refused"
  "velmora_exam_core|app/app.h|refused"
  "velmora_exam_core|exam/exam.h|refused"
  "velmora_exam_core|platform/files.h|ok"
  "velmora_morse_core|exam/core/question_bank.h|refused"
  "velmora_morse_core|morse/morse.h|refused"
  "velmora_morse|study/core/trainer_store.h|ok"
  "velmora_morse|antenna/antenna.h|refused"
  "velmora_morse|exam/exam.h|refused"
  "velmora_antenna_core|ui/window.h|refused"
  "velmora_antenna_core|antenna/core/yagi_design.h|ok"
  "velmora_reader|shell/menu_table.h|refused"
  "velmora_reader|exam/exam.h|refused"
  "velmora_antenna|antenna/core/band_tables.h|ok"
  "velmora_exam|study/core/history_db.h|ok"
  "velmora_exam|study/study.h|refused"
  "velmora_study|exam/core/pool_import.h|ok"
  "velmora_study|exam/exam.h|refused"
  "velmora_antenna|app/app.h|ok"
  "velmora_tools|ui/window.h|refused"
  "velmora_tools|app/app.h|refused"
  "velmora_tools|exam/core/bank_check.h|ok"
  "velmora_shell|antenna/antenna.h|ok"
)

set(probe_dir ${CMAKE_BINARY_DIR}/layer_probes)
file(MAKE_DIRECTORY ${probe_dir})
foreach(case ${VELMORA_LAYER_CASES})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 library)
  list(GET fields 1 header)
  list(GET fields 2 expect)
  if(NOT VELMORA_ROOT_${library})
    continue()  # a layer this tree does not have yet
  endif()
  string(MAKE_C_IDENTIFIER "${library}_${header}" probe)
  file(WRITE ${probe_dir}/${probe}.cpp "#include \"${header}\"\n")
  set(name "Layering.${library}.${header}.${expect}")
  add_test(NAME ${name}
           COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -I${VELMORA_ROOT_${library}}
                   ${probe_dir}/${probe}.cpp)
  if(expect STREQUAL "refused")
    string(REPLACE "." "\\." header_re "${header}")
    # GCC and clang word the missing file differently.
    set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION
                         "${header_re}: No such file|'${header_re}' file not found")
  endif()
endforeach()
