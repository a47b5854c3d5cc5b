# Runs a program and checks its exit status and what it wrote to standard error.
# cmake -DCOMMAND="prog;arg;..." -DSTATUS=N -DERROR_MATCH=regex [-DOUTPUT_MATCH=regex]
#       [-DOUTPUT_NOT_MATCH=regex] -P check_exit_status.cmake
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}\nstdout: ${out}\nstderr: ${err}")
endif()
if(NOT err MATCHES "${ERROR_MATCH}")
  message(FATAL_ERROR "standard error does not match '${ERROR_MATCH}':\n${err}")
endif()
if(DEFINED OUTPUT_EMPTY AND NOT out STREQUAL "")
  message(FATAL_ERROR "expected no standard output, got:\n${out}")
endif()
if(DEFINED OUTPUT_MATCH AND NOT out MATCHES "${OUTPUT_MATCH}")
  message(FATAL_ERROR "standard output does not match '${OUTPUT_MATCH}':\n${out}")
endif()
if(DEFINED OUTPUT_NOT_MATCH AND out MATCHES "${OUTPUT_NOT_MATCH}")
  message(FATAL_ERROR "standard output matches '${OUTPUT_NOT_MATCH}':\n${out}")
endif()
