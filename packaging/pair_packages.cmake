# SPDX-License-Identifier: GPL-3.0-or-later
# Read by CPack (the build's pair_packages.cmake sets QVTOOL and includes
# this): the Debian package recommends the packages of the pair a draft
# takes by default, the first that qvtool draft --list-pairs=tab names, and
# espeak-ng and what the model commands open (QV_MODEL_PACKAGES), and
# suggests those of every other pair and the libraries that qvtool-neural
# opens (QV_NEURAL_PACKAGES).
execute_process(COMMAND ${QVTOOL} draft --list-pairs=tab OUTPUT_VARIABLE listing ERROR_VARIABLE problem
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "qvtool draft --list-pairs=tab (${QVTOOL}): ${status} ${problem}")
endif()
string(REGEX REPLACE "\n$" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(recommends)
set(suggests)
foreach(line IN LISTS lines)
  string(REPLACE "\t" ";" fields "${line}")
  list(GET fields 3 packages)
  string(REPLACE " " ";" packages "${packages}")
  if(NOT recommends)
    set(recommends ${packages})
  else()
    list(APPEND suggests ${packages})
  endif()
endforeach()
string(REPLACE ", " ";" neural "${QV_NEURAL_PACKAGES}")
list(APPEND suggests ${neural})
list(REMOVE_DUPLICATES suggests)
list(REMOVE_ITEM suggests ${recommends})
list(APPEND recommends espeak-ng ${QV_MODEL_PACKAGES})
list(JOIN recommends ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)
list(JOIN suggests ", " CPACK_DEBIAN_PACKAGE_SUGGESTS)
