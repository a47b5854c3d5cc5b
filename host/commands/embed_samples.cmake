# Writes a C++ source that holds every file of a folder as a byte array, keyed by its path
# relative to that folder, and the Japanese set: the same files with those of JAPANESE_DIR (the
# samples with Japanese comments) in place of the English ones. Run at build time:
#   cmake -DSOURCE_DIR=... -DJAPANESE_DIR=... -DOUTPUT=... -P this file.
# With -DWINDOWS_COMMANDS=ON (the Windows builds) the scenarios' "Run with" comments name
# atshost.exe and the DLLs as the release zip has them.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/windows_scenario_commands.cmake)

# Appends to `body` the byte array of file `dir`/`name` as kFile<index>, and to `entries` its
# line of a map; increments `index`.
function(embed_sample dir name)
  file(READ "${dir}/${name}" hex HEX)
  if(WINDOWS_COMMANDS AND name MATCHES "^scenarios/[^/]*\\.txt$")
    miravel_read_scenario_text("${dir}/${name}" text)
    if(NOT text STREQUAL "")
      miravel_windows_scenario_commands(text)
      string(HEX "${text}" hex)
    endif()
  endif()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND body "const char kFile${index}[] = {${bytes} 0};\n")
  string(APPEND entries
         "        {\"${name}\", std::string(kFile${index}, sizeof kFile${index} - 1)},\n")
  math(EXPR index "${index} + 1")
  set(body "${body}" PARENT_SCOPE)
  set(entries "${entries}" PARENT_SCOPE)
  set(index ${index} PARENT_SCOPE)
endfunction()

set(body "")
set(index 0)
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
list(SORT files)
set(entries "")
foreach(name IN LISTS files)
  embed_sample("${SOURCE_DIR}" "${name}")
endforeach()
set(english "${entries}")

file(GLOB_RECURSE files RELATIVE "${JAPANESE_DIR}" "${JAPANESE_DIR}/*")
list(SORT files)
set(entries "")
foreach(name IN LISTS files)
  embed_sample("${JAPANESE_DIR}" "${name}")
endforeach()
set(japanese "${entries}")

file(WRITE "${OUTPUT}" "// Generated from the samples folders at build time; do not edit.
#include \"host/commands/builtin_samples.h\"

namespace {
${body}}  // namespace

const std::map<std::string, std::string>& BuiltinSamples::Files() {
    static const std::map<std::string, std::string> files = {
${english}    };
    return files;
}

const std::map<std::string, std::string>& BuiltinSamples::JapaneseFiles() {
    static const std::map<std::string, std::string> files = [] {
        std::map<std::string, std::string> all = Files();
        const std::map<std::string, std::string> japanese = {
${japanese}        };
        for (const auto& [name, bytes] : japanese) all[name] = bytes;
        return all;
    }();
    return files;
}
")
