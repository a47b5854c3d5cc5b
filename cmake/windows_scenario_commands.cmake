# The sample scenarios' "Run with" comments give the command from the repository's root with the
# native build's files. On Windows (the release zip, and the samples built into atshost.exe) the
# same comment names atshost.exe and the DLLs where the zip has them, run from the zip's folder:
#   # Run with Miravel, from the package's folder:
#   #   tools\win32\atshost.exe run win32\Miravel.dll samples\scenarios\confirmed-warning.txt
# (the Japanese samples: "パッケージのフォルダで" and samples-ja\scenarios\).
# include() it for miravel_windows_scenario_commands(), or rewrite one file in place:
#   cmake -DFILE=scenario.txt -P windows_scenario_commands.cmake

# Rewrites the comments in the text held by the variable VAR.
function(miravel_windows_scenario_commands var)
  set(text "${${var}}")
  string(REPLACE ", from the repository's root:\n" ", from the package's folder:\n" text "${text}")
  # The Japanese samples (samples-ja) say the same in Japanese.
  string(REPLACE "リポジトリの最上位フォルダで" "パッケージのフォルダで" text "${text}")
  string(REGEX REPLACE
         "\n#   build/native/host/atshost run build/native/[^ \n]*/([A-Za-z]+)\\.so (samples[-a-z]*)/scenarios/"
         "\n#   tools\\\\win32\\\\atshost.exe run <\\1>.dll \\2\\\\scenarios\\\\" text "${text}")
  # The example plug-ins sit in examples\win32 of the zip, the two plug-ins in win32.
  string(REPLACE "<MotorSound>" "examples\\win32\\MotorSound" text "${text}")
  string(REGEX REPLACE "<([A-Za-z]+)>\\.dll" "win32\\\\\\1.dll" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# Reads FILE into VAR, or leaves VAR empty when the file holds NUL bytes (UTF-16), which a CMake
# string cannot carry; such a file is left as it is.
function(miravel_read_scenario_text file var)
  file(READ "${file}" text)
  file(SIZE "${file}" size)
  string(LENGTH "${text}" length)
  if(NOT length EQUAL size)
    set(text "")
  endif()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  miravel_read_scenario_text("${FILE}" text)
  if(NOT text STREQUAL "")
    miravel_windows_scenario_commands(text)
    file(WRITE "${FILE}" "${text}")
  endif()
endif()
