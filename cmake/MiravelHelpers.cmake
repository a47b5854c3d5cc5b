# GoogleTest: the system's package natively; built from Debian's sources when cross-compiling.
macro(miravel_setup_gtest)
  if(CMAKE_CROSSCOMPILING)
    set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    set(MIRAVEL_GTEST_LIBS GTest::gmock GTest::gtest_main)
    if(NOT TARGET GTest::gtest_main)
      add_library(GTest::gtest_main ALIAS gtest_main)
      add_library(GTest::gmock ALIAS gmock)
    endif()
  else()
    find_package(GTest REQUIRED)
    set(MIRAVEL_GTEST_LIBS GTest::gmock GTest::gtest_main)
  endif()
endmacro()

# miravel_add_test(NAME SOURCES a_test.cpp ... [LIBS lib ...] [ARGS arg ...] [TIMEOUT s]
#                  [AUDIO_DEVICE])
# One test program per call, registered with CTest (run under Wine when cross-compiling).
# AUDIO_DEVICE: the program opens the OS audio device. In the Windows builds such tests hold the
# CTest resource lock `audio_device`, because two processes that create DirectSound at the same
# time in one Wine prefix make one of them fail; natively the software device lives inside the
# process, so they run in parallel. A test added with add_test() that opens the device takes the
# same lock: miravel_audio_device_test(NAME).
function(miravel_add_test name)
  cmake_parse_arguments(T "AUDIO_DEVICE" "TIMEOUT" "SOURCES;LIBS;ARGS" ${ARGN})
  miravel_pin_message_language()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} ${MIRAVEL_GTEST_LIBS})
  add_test(NAME ${name} COMMAND ${name} ${T_ARGS})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(T_AUDIO_DEVICE)
    miravel_audio_device_test(${name})
  endif()
endfunction()

# miravel_pin_message_language(): at the end of the calling directory, every test of it that has
# not chosen atshost's language itself gets ATSHOST_LANG=en, so that no comparison of output
# depends on the machine's locale. miravel_add_test calls it; a directory that adds tests only
# with add_test() calls it itself.
function(miravel_pin_message_language)
  get_property(pinned DIRECTORY PROPERTY MIRAVEL_LANGUAGE_PINNED)
  if(NOT pinned)
    set_property(DIRECTORY PROPERTY MIRAVEL_LANGUAGE_PINNED ON)
    cmake_language(DEFER CALL miravel_pin_message_language_now)
  endif()
endfunction()
function(miravel_pin_message_language_now)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} ENVIRONMENT environment)
    if(NOT environment MATCHES "ATSHOST_LANG=")
      set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ATSHOST_LANG=en)
    endif()
  endforeach()
endfunction()

# miravel_audio_device_test(NAME ...): the tests open the OS audio device (see AUDIO_DEVICE above).
function(miravel_audio_device_test)
  if(WIN32)
    set_property(TEST ${ARGN} APPEND PROPERTY RESOURCE_LOCK audio_device)
  endif()
endfunction()

# miravel_lto_objects(TARGET ...): with MIRAVEL_LTO, the libraries' objects carry the compiler's
# intermediate code beside their machine code, so that a plug-in linking them optimises across
# them at its link (miravel_plugin_output), while test programs link the machine code as before.
# Every static library a plug-in links must be marked: mingw's linker, handed intermediate code and
# plain objects together, defines the inline functions of both and fails.
function(miravel_lto_objects)
  if(NOT MIRAVEL_LTO)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE -flto=auto -ffat-lto-objects)
  endforeach()
endfunction()

# Native plug-ins carry no "lib" prefix: Miravel.so, Korvane.so, as the DLLs are named. With
# MIRAVEL_LTO the plug-in is linked with link-time optimisation over its own sources and the
# libraries marked by miravel_lto_objects.
function(miravel_plugin_output target)
  set_target_properties(${target} PROPERTIES PREFIX "")
  if(MIRAVEL_LTO)
    target_compile_options(${target} PRIVATE -flto=auto -ffat-lto-objects)
    target_link_options(${target} PRIVATE -flto=auto -fuse-linker-plugin)
  endif()
  if(WIN32)
    target_link_options(${target} PRIVATE -Wl,--kill-at)
    # Gives back what the static thread runtime takes, so loading and unloading leaks nothing.
    target_link_libraries(${target} PRIVATE ats_dll_runtime)
  endif()
endfunction()

# miravel_version_resource(TARGET DESCRIPTION text [PRODUCT text])
# Windows builds: gives TARGET (a DLL or a program) a version resource with the project version,
# the description, the product name and the file's own name, and a test that reads it back from
# the built file. Call it after the target's output name is settled (miravel_plugin_output).
function(miravel_version_resource target)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(VR "" "DESCRIPTION;PRODUCT" "" ${ARGN})
  if(NOT VR_DESCRIPTION)
    message(FATAL_ERROR "miravel_version_resource(${target}) needs a DESCRIPTION")
  endif()
  if(NOT VR_PRODUCT)
    set(VR_PRODUCT "Miravel and Korvane")
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(VR_FILETYPE VFT_APP)
  else()
    set(VR_FILETYPE VFT_DLL)
  endif()
  set(VR_TARGET ${target})
  # Configured once for the texts, then generated for the file name the build gives the target.
  set(template ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc.in)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version_resource.rc.in ${template} @ONLY)
  file(GENERATE OUTPUT ${rc} INPUT ${template})
  target_sources(${target} PRIVATE ${rc})
  add_test(NAME ${target}_version_resource
           COMMAND ${CMAKE_COMMAND} -DFILE=$<TARGET_FILE:${target}> -DWINDRES=${CMAKE_RC_COMPILER}
                   -DVERSION=${PROJECT_VERSION} "-DDESCRIPTION=${VR_DESCRIPTION}"
                   "-DPRODUCT=${VR_PRODUCT}"
                   -P ${PROJECT_SOURCE_DIR}/tests/check_version_resource.cmake)
endfunction()
