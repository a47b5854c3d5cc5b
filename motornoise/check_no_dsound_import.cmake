# cmake -DOBJDUMP=<objdump> -DLIBRARY=<Miravel.dll> -P check_no_dsound_import.cmake
# Fails when the library imports dsound.dll: DirectSound is loaded only when the synthesiser
# starts, so a plug-in that never plays motor noise loads on machines without audio.
execute_process(COMMAND "${OBJDUMP}" -p "${LIBRARY}" OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} -p ${LIBRARY} failed")
endif()
string(TOLOWER "${headers}" headers)
string(REGEX MATCHALL "dll name: [^\n\r]+" imports "${headers}")
if(NOT imports MATCHES "kernel32\\.dll")
  message(FATAL_ERROR "No import table found in ${LIBRARY}:\n${headers}")
endif()
if(imports MATCHES "dsound\\.dll")
  message(FATAL_ERROR "${LIBRARY} imports dsound.dll: ${imports}")
endif()
message(STATUS "Imports of ${LIBRARY}: ${imports}")
