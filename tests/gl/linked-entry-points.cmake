# A program links only the loader's entry points it calls: the pfn pointers
# in EXECUTABLE's symbol table (as NM lists them) are exactly EXPECTED
# (pointer names). Run with cmake -P.
cmake_minimum_required(VERSION 3.16)

execute_process(COMMAND "${NM}" "${EXECUTABLE}" OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} could not list the symbols of ${EXECUTABLE}")
endif()
# 32-bit symbols carry a leading underscore.
string(REGEX MATCHALL " [BbDd] _?pfn[A-Za-z0-9_]+" pointers "${symbols}")
list(TRANSFORM pointers REPLACE "^ [BbDd] _?" "")
list(SORT pointers)
list(SORT EXPECTED)
if(NOT pointers STREQUAL EXPECTED)
  string(REPLACE ";" " " pointers "${pointers}")
  message(FATAL_ERROR "${EXECUTABLE} holds the pointers [${pointers}], not just [${EXPECTED}]")
endif()
message(STATUS "${EXECUTABLE} holds only ${EXPECTED}")
