# Source collection shared by every layer. A layer is every .cpp below its
# folder; files ending in _win.cpp are built only for Windows and files ending
# in _posix.cpp only elsewhere, which is how the two operating-system seams of
# the portable layers (file replacement, case mapping) are chosen.

function(tessiva_platform_filter out)
  set(kept)
  foreach(f IN LISTS ARGN)
    if(WIN32 AND f MATCHES "_posix\\.cpp$")
      continue()
    endif()
    if(NOT WIN32 AND f MATCHES "_win\\.cpp$")
      continue()
    endif()
    list(APPEND kept ${f})
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

function(tessiva_layer target dir)
  cmake_parse_arguments(L "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  foreach(ex IN LISTS L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${ex}$")
  endforeach()
  tessiva_platform_filter(sources ${sources})
  if(NOT sources)
    set(stub "${CMAKE_BINARY_DIR}/generated/${target}_empty.cpp")
    file(WRITE "${stub}" "// Layer without sources yet.\n")
    set(sources "${stub}")
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}/src")
endfunction()

# Copies the shipped resource folder beside an executable, with the licence
# notices of the libraries linked into it where the system keeps them (the
# licence view says they are included in the download).
function(tessiva_copy_resources target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory
            "${CMAKE_SOURCE_DIR}/resources" "$<TARGET_FILE_DIR:${target}>/resources"
    VERBATIM)
  set(notices
    "zlib=/usr/share/doc/libz-mingw-w64/copyright"
    "nlohmann-json=/usr/share/doc/nlohmann-json3-dev/copyright"
    "gcc-runtime=/usr/share/doc/gcc-mingw-w64-base/copyright"
    "mingw-w64-runtime=/usr/share/doc/mingw-w64-common/copyright")
  foreach(entry IN LISTS notices)
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 name)
    list(GET pair 1 file)
    if(CMAKE_CROSSCOMPILING AND EXISTS "${file}")
      add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy "${file}" "$<TARGET_FILE_DIR:${target}>/resources/notices/${name}.txt"
        VERBATIM)
    endif()
  endforeach()
endfunction()

# One GoogleTest executable per test folder. Portable folders are built in
# both builds, so the same tests run natively and under Wine.
function(tessiva_test_executable name dir)
  cmake_parse_arguments(T "" "TIMEOUT" "LIBS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 900)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
  tessiva_platform_filter(sources ${sources})
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_LIBS} tessiva::gtest_main)
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_SOURCE_DIR}/src")
  # Under Wine the Linux file system is drive Z:.
  set(root "${CMAKE_SOURCE_DIR}")
  if(CMAKE_CROSSCOMPILING)
    set(root "Z:${CMAKE_SOURCE_DIR}")
  endif()
  target_compile_definitions(${name} PRIVATE
    TESSIVA_TEST_DATA="${root}/tests/data"
    TESSIVA_RESOURCES="${root}/resources")
  if(MINGW)
    target_link_options(${name} PRIVATE -static -static-libgcc -static-libstdc++)
  endif()
  set(results "${CMAKE_BINARY_DIR}/test-results")
  file(MAKE_DIRECTORY "${results}")
  if(CMAKE_CROSSCOMPILING)
    set(results "Z:${results}")
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_output=xml:${results}/${name}.xml)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
endfunction()
