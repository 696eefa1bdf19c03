# Runs orv_agreement on Windows (through the emulator) and on Linux and
# compares the two result files with the Linux program.
#   cmake -DEMULATOR=wine -DWINDOWS_PROGRAM=orv_agreement.exe
#         -DNATIVE_PROGRAM=orv_agreement -DOUTPUT_DIR=dir -P run_agreement.cmake
set(windows_results ${OUTPUT_DIR}/agreement-windows.txt)
set(linux_results ${OUTPUT_DIR}/agreement-linux.txt)

get_filename_component(windows_dir ${WINDOWS_PROGRAM} DIRECTORY)
execute_process(COMMAND ${EMULATOR} ${WINDOWS_PROGRAM}
  WORKING_DIRECTORY ${windows_dir}
  OUTPUT_FILE ${windows_results} RESULT_VARIABLE rc TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${WINDOWS_PROGRAM} failed (${rc})")
endif()
execute_process(COMMAND ${NATIVE_PROGRAM} OUTPUT_FILE ${linux_results} RESULT_VARIABLE rc
  TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NATIVE_PROGRAM} failed (${rc})")
endif()
execute_process(COMMAND ${NATIVE_PROGRAM} --compare ${linux_results} ${windows_results}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "Linux and Windows results disagree")
endif()
