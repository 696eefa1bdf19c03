# Runs the Windows orv-tle.exe (through the emulator) on the example
# catalogue of two-line element sets and on an orbit mean-element message in
# JSON holding the catalogue's first set, and checks the rows:
#   cmake -DEMULATOR=wine -DPROGRAM=orv-tle.exe -DCATALOGUE=catalogue.tle
#         -DJSON=leo_omm.json -DOUTPUT_DIR=dir -P run_orv_tle.cmake
# The catalogue gives the CSV header and 4 sets x 25 points (0 to 1440
# minutes by 60); the JSON file gives the same 25 rows as the catalogue's
# first set, byte for byte (one program on one machine), and in JSON output
# 25 objects. Windows writes standard output with CR LF line ends.
set(header "catalog,name,minutes,utc,x,y,z,vx,vy,vz,a,e,i,argp,raan,m,status,status_text")

# run(<name> <output variable> ARGS...): the program's standard output,
# with LF line ends; fails on a nonzero exit status or anything on
# standard error.
function(run name out_var)
  get_filename_component(program_dir ${PROGRAM} DIRECTORY)
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${ARGN}
    WORKING_DIRECTORY ${program_dir}
    OUTPUT_FILE ${OUTPUT_DIR}/orv-tle-${name}.out ERROR_VARIABLE errors
    RESULT_VARIABLE rc TIMEOUT 120)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "orv-tle.exe ${ARGN}: exit status ${rc}\n${errors}")
  endif()
  if(NOT errors STREQUAL "")
    message(FATAL_ERROR "orv-tle.exe ${ARGN}: wrote on standard error:\n${errors}")
  endif()
  file(READ ${OUTPUT_DIR}/orv-tle-${name}.out text)
  string(REPLACE "\r\n" "\n" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# The lines of CSV text as a list (CSV rows hold no ';' and no brackets).
function(csv_lines text out_var)
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out_var} "${lines}" PARENT_SCOPE)
endfunction()

function(expect_rows name lines count)
  list(LENGTH lines n)
  list(GET lines 0 first)
  if(NOT first STREQUAL header)
    message(FATAL_ERROR "${name}: first line '${first}', expected the header")
  endif()
  math(EXPR rows "${n} - 1")
  if(NOT rows EQUAL count)
    message(FATAL_ERROR "${name}: ${rows} rows, expected ${count}")
  endif()
endfunction()

run(catalogue catalogue_text ${CATALOGUE})
csv_lines("${catalogue_text}" catalogue_lines)
expect_rows("two-line catalogue" "${catalogue_lines}" 100)

run(json json_text ${JSON})
csv_lines("${json_text}" json_lines)
expect_rows("JSON message" "${json_lines}" 25)
list(SUBLIST catalogue_lines 0 26 first_set_lines)
if(NOT json_lines STREQUAL first_set_lines)
  message(FATAL_ERROR "the JSON message's rows differ from those of the same set as two-line text")
endif()

run(json-out json_output --format json ${JSON})
string(REGEX MATCHALL "\n{\"catalog\":90001,\"name\":\"ORV-LEO 1\"," row_objects "${json_output}")
list(LENGTH row_objects objects)
if(NOT objects EQUAL 25)
  message(FATAL_ERROR "--format json: ${objects} row objects, expected 25")
endif()
message(STATUS "orv-tle.exe: 100 rows of the catalogue, 25 of the JSON message, as CSV and as JSON")
