# cmake -DFILE=<dll or exe> -DWINDRES=<windres> -DVERSION=x.y.z -DDESCRIPTION=text -DPRODUCT=text
#       -P check_version_resource.cmake
# Reads the version resource back from a built Windows file and fails unless it carries the
# project version (numbers and texts), the description, the product name and the file's name.
execute_process(COMMAND "${WINDRES}" -i "${FILE}" -O rc OUTPUT_VARIABLE rc RESULT_VARIABLE status
                ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${WINDRES} cannot read the resources of ${FILE}:\n${err}")
endif()
if(NOT rc MATCHES "VERSIONINFO")
  message(FATAL_ERROR "${FILE} has no version resource")
endif()

string(REPLACE "." ", " numbers "${VERSION}")
foreach(field FILEVERSION PRODUCTVERSION)
  if(NOT rc MATCHES "${field} ${numbers}, 0\n")
    message(FATAL_ERROR "${FILE}: ${field} is not ${VERSION}.0:\n${rc}")
  endif()
endforeach()

get_filename_component(name "${FILE}" NAME)
set(expected "FileVersion=${VERSION}" "ProductVersion=${VERSION}" "FileDescription=${DESCRIPTION}"
    "ProductName=${PRODUCT}" "OriginalFilename=${name}")
foreach(pair IN LISTS expected)
  string(FIND "${pair}" "=" eq)
  string(SUBSTRING "${pair}" 0 ${eq} key)
  math(EXPR eq "${eq} + 1")
  string(SUBSTRING "${pair}" ${eq} -1 value)
  string(FIND "${rc}" "VALUE \"${key}\", \"${value}\"\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${FILE}: ${key} is not \"${value}\":\n${rc}")
  endif()
endforeach()
message(STATUS "${FILE}: version resource ${VERSION}, \"${DESCRIPTION}\"")
