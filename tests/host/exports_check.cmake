# Reads the dynamic symbol table of the built library and fails unless the
# defined names are exactly the four exports.
#   cmake -DNM=<nm> -DLIBRARY=<libOrv_tle.so> -P exports_check.cmake
set(expected Orv_installed Orv_tle_getconst Orv_tle_sgp4 Orv_tle_unkozai)

execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE table ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} -D --defined-only ${LIBRARY} failed (${result}): ${errors}")
endif()

# Lines are "value type name"; a versioned name carries "@..." after it.
set(names "")
string(REPLACE "\n" ";" lines "${table}")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] +([^ @]+)")
    list(APPEND names ${CMAKE_MATCH_1})
  endif()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)

set(extra ${names})
list(REMOVE_ITEM extra ${expected})
set(missing ${expected})
if(names)
  list(REMOVE_ITEM missing ${names})
endif()
if(extra OR missing)
  message(FATAL_ERROR "dynamic symbols of ${LIBRARY}:\n${table}\n"
    "extra: ${extra}\nmissing: ${missing}")
endif()
message(STATUS "exports: ${names}")
