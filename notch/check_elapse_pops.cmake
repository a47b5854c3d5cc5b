# cmake -DDLL=<dll> -DOBJDUMP=<objdump> -P check_elapse_pops.cmake
# Fails unless the 32-bit DLL's Elapse removes its 52 argument bytes (hidden result address 4,
# vehicle state 40, two array pointers 4 each) as the host's standard-call caller expects.
execute_process(COMMAND "${OBJDUMP}" -d "${DLL}" OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${DLL}")
endif()
# The function's body runs from its label to the blank line before the next symbol, however
# long the optimiser made it; its first return is the one checked.
string(REGEX MATCH "<_?Elapse@[0-9]+>:" label "${dump}")
if(label STREQUAL "")
  message(FATAL_ERROR "${DLL}: no Elapse function found")
endif()
string(FIND "${dump}" "${label}" start)
string(SUBSTRING "${dump}" ${start} -1 body)
string(FIND "${body}" "\n\n" end)
if(end GREATER 0)
  string(SUBSTRING "${body}" 0 ${end} body)
endif()
string(REGEX MATCH "\tret[^\n]*" ret "${body}")
if(NOT ret MATCHES "ret +\\$0x34")
  message(FATAL_ERROR "${DLL}: Elapse ends in '${ret}', expected 'ret $0x34'")
endif()
message(STATUS "${DLL}: Elapse removes 52 argument bytes (${ret})")
