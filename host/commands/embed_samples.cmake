# Writes a C++ source that holds every file of a folder as a byte array, keyed by its path
# relative to that folder. Run at build time: cmake -DSOURCE_DIR=... -DOUTPUT=... -P this file.
# With -DWINDOWS_COMMANDS=ON (the Windows builds) the scenarios' "Run with" comments name
# atshost.exe and the DLLs as the release zip has them.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/windows_scenario_commands.cmake)
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
list(SORT files)
set(body "")
set(index 0)
foreach(name IN LISTS files)
  file(READ "${SOURCE_DIR}/${name}" hex HEX)
  if(WINDOWS_COMMANDS AND name MATCHES "^scenarios/[^/]*\\.txt$")
    miravel_read_scenario_text("${SOURCE_DIR}/${name}" text)
    if(NOT text STREQUAL "")
      miravel_windows_scenario_commands(text)
      string(HEX "${text}" hex)
    endif()
  endif()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND body "const char kFile${index}[] = {${bytes} 0};\n")
  string(APPEND entries "        {\"${name}\", std::string(kFile${index}, sizeof kFile${index} - 1)},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}" "// Generated from the samples folder at build time; do not edit.
#include \"host/commands/builtin_samples.h\"

namespace {
${body}}  // namespace

const std::map<std::string, std::string>& BuiltinSamples::Files() {
    static const std::map<std::string, std::string> files = {
${entries}    };
    return files;
}
")
