# Reads the dynamic symbol table of a built library and fails unless the
# defined names are exactly its exports: the four exports of libOrv_tle,
#   cmake -DNM=<nm> -DLIBRARY=<libOrv_tle.so> -P exports_check.cmake
# or, given HEADERS (a list), the functions those headers declare with
# ORV_TOOLS_API (the host library's C interface):
#   cmake -DNM=<nm> -DLIBRARY=<libOrv_tle_tools.so> "-DHEADERS=a.h;b.h" -P exports_check.cmake
set(expected Orv_installed Orv_tle_getconst Orv_tle_sgp4 Orv_tle_unkozai)
if(HEADERS)
  set(expected "")
  foreach(header IN LISTS HEADERS)
    file(READ ${header} text)
    string(REGEX MATCHALL "\n *ORV_TOOLS_API[^;(#]*[ *]([A-Za-z_][A-Za-z0-9_]*) *\\(" declarations "${text}")
    foreach(declaration IN LISTS declarations)
      string(REGEX MATCH "([A-Za-z_][A-Za-z0-9_]*) *\\($" name "${declaration}")
      list(APPEND expected ${CMAKE_MATCH_1})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES expected)
  if(NOT expected)
    message(FATAL_ERROR "no ORV_TOOLS_API function in ${HEADERS}")
  endif()
endif()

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
