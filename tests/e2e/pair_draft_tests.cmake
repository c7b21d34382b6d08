# SPDX-License-Identifier: GPL-3.0-or-later
# Read by CTest (tests/CMakeLists.txt generates the file that sets QVTOOL,
# PAIR_DRAFT and PAIR_DRAFT_ENVIRONMENT and includes this one): one test
# e2e.pair_draft.PAIR for every pair that qvtool draft --list-pairs=tab
# names, so a pair added to the table is tested without a line here.
execute_process(COMMAND ${QVTOOL} draft --list-pairs=tab OUTPUT_VARIABLE listing ERROR_VARIABLE problem
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  # No pair to test is a failure, not a run of nothing.
  add_test(e2e.pair_draft.listing bash -c "echo 'qvtool draft --list-pairs=tab: ${status} ${problem}' >&2; exit 1")
  return()
endif()
string(REGEX REPLACE "\n$" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^[^\t]+" pair "${line}")
  add_test(e2e.pair_draft.${pair} bash ${PAIR_DRAFT} ${pair})
  set_tests_properties(e2e.pair_draft.${pair} PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77
                       ENVIRONMENT "${PAIR_DRAFT_ENVIRONMENT}")
endforeach()
