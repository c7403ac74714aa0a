# Read by CTest when it starts (through the folder's TEST_INCLUDE_FILES):
# registers one test per test function of the suite SUITE_NAME, as the
# suite's own `-functions` lists them, so that the functions of a long suite
# run side by side. A suite that cannot list its functions (not built, or it
# fails) is registered whole, and so still runs and fails.
#   SUITE_NAME, SUITE_EXE, SUITE_ENVIRONMENT (a list), SUITE_TIMEOUT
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
foreach(function IN LISTS _functions)
  string(REPLACE "()" "" function "${function}")
  add_test("${SUITE_NAME}.${function}" "${SUITE_EXE}" "${function}")
  set_tests_properties("${SUITE_NAME}.${function}" PROPERTIES
    ENVIRONMENT "${SUITE_ENVIRONMENT}" TIMEOUT ${SUITE_TIMEOUT} COST 30)
endforeach()
