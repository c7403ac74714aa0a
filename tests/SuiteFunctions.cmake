# Read by CTest when it starts (through the folder's TEST_INCLUDE_FILES):
# registers one test per test function of the suite SUITE_NAME, as the
# suite's own `-functions` lists them, so that the functions of a long suite
# run side by side. A suite that cannot list its functions (not built, or it
# fails) is registered whole, and so still runs and fails.
# A function named in SUITE_ROW_FUNCTIONS is registered once per row of its
# data table instead ("suite.function:row"), as `-datatags` lists them.
#   SUITE_NAME, SUITE_EXE, SUITE_ENVIRONMENT (a list), SUITE_TIMEOUT,
#   SUITE_ROW_FUNCTIONS (a list, may be empty)
set(ENV{QT_QPA_PLATFORM} offscreen)
foreach(variable IN LISTS SUITE_ENVIRONMENT)
  string(REGEX MATCH "^([^=]+)=(.*)$" _ "${variable}")
  set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
endforeach()
set(_functions "")
if(EXISTS "${SUITE_EXE}")
  execute_process(COMMAND "${SUITE_EXE}" -functions
    OUTPUT_VARIABLE _listed RESULT_VARIABLE _status ERROR_QUIET TIMEOUT 60)
  if(_status EQUAL 0)
    string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*\\(\\)" _functions "${_listed}")
  endif()
endif()
if(_functions STREQUAL "")
  add_test("${SUITE_NAME}" "${SUITE_EXE}")
  set_tests_properties("${SUITE_NAME}" PROPERTIES ENVIRONMENT "${SUITE_ENVIRONMENT}" TIMEOUT ${SUITE_TIMEOUT})
  return()
endif()
set(_rows "")
if(NOT "${SUITE_ROW_FUNCTIONS}" STREQUAL "")
  execute_process(COMMAND "${SUITE_EXE}" -datatags
    OUTPUT_VARIABLE _rows RESULT_VARIABLE _status ERROR_QUIET TIMEOUT 60)
  if(NOT _status EQUAL 0)
    set(_rows "")
  endif()
  # One line a row, "Class function row": made a list of lines.
  string(REPLACE ";" "\\;" _rows "${_rows}")
  string(REPLACE "\n" ";" _rows "${_rows}")
endif()
foreach(function IN LISTS _functions)
  string(REPLACE "()" "" function "${function}")
  set(_tests "")
  list(FIND SUITE_ROW_FUNCTIONS "${function}" _row_split)
  if(_row_split GREATER -1)
    foreach(line IN LISTS _rows)
      if(line MATCHES "^[^ ]+ ${function} (.+)$")
        list(APPEND _tests "${function}:${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endif()
  if(_tests STREQUAL "")
    set(_tests "${function}")
  endif()
  foreach(test IN LISTS _tests)
    add_test("${SUITE_NAME}.${test}" "${SUITE_EXE}" "${test}")
    set_tests_properties("${SUITE_NAME}.${test}" PROPERTIES
      ENVIRONMENT "${SUITE_ENVIRONMENT}" TIMEOUT ${SUITE_TIMEOUT} COST 30)
  endforeach()
endforeach()
