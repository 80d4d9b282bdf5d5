# Third-party code comes from package managers only. On Debian the native build
# uses the system packages; the MinGW build uses the header-only packages from
# the same place, zlib from libz-mingw-w64-dev and GoogleTest compiled from the
# sources that libgtest-dev installs. On Windows a vcpkg manifest provides them.

if(MINGW)
  # The program ships as one executable: zlib's archive, not its DLL.
  set(ZLIB_USE_STATIC_LIBS ON)
endif()
find_package(ZLIB REQUIRED)

# nlohmann-json is header-only. For the MinGW build the Debian headers cannot be
# put on the include path wholesale (/usr/include holds glibc), so the package's
# own folder is linked into the build tree.
find_path(TESSIVA_JSON_INCLUDE nlohmann/json.hpp
  PATHS /usr/include ${CMAKE_PREFIX_PATH} NO_CMAKE_FIND_ROOT_PATH)
if(NOT TESSIVA_JSON_INCLUDE)
  message(FATAL_ERROR "nlohmann-json not found (Debian: nlohmann-json3-dev; Windows: vcpkg)")
endif()
add_library(tessiva_json INTERFACE)
add_library(tessiva::json ALIAS tessiva_json)
if(CMAKE_CROSSCOMPILING)
  set(json_root "${CMAKE_BINARY_DIR}/third-party-include")
  file(MAKE_DIRECTORY "${json_root}")
  if(NOT EXISTS "${json_root}/nlohmann")
    file(CREATE_LINK "${TESSIVA_JSON_INCLUDE}/nlohmann" "${json_root}/nlohmann" SYMBOLIC)
  endif()
  target_include_directories(tessiva_json SYSTEM INTERFACE "${json_root}")
else()
  target_include_directories(tessiva_json SYSTEM INTERFACE "${TESSIVA_JSON_INCLUDE}")
endif()

if(TESSIVA_TESTS)
  if(CMAKE_CROSSCOMPILING)
    set(TESSIVA_GTEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest sources for the cross build")
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    add_subdirectory("${TESSIVA_GTEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
    add_library(tessiva_gtest_main INTERFACE)
    target_link_libraries(tessiva_gtest_main INTERFACE gtest gmock gtest_main)
  else()
    find_package(GTest REQUIRED)
    add_library(tessiva_gtest_main INTERFACE)
    target_link_libraries(tessiva_gtest_main INTERFACE GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  add_library(tessiva::gtest_main ALIAS tessiva_gtest_main)
endif()
