# Precompiled headers for the native build: the standard library and GLM, parsed once instead of in
# every object (GoogleTest too for the test programs). Only stable library headers go in: a project
# header here would rebuild everything it touches. Every target reuses one of three precompiled
# headers, since GCC refuses one built with other position-independence settings; a header that does
# not fit is parsed as text instead (-Winvalid-pch says so), so a mismatch costs time, never a build.
set(FISTFUL_PCH_HEADERS
  <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional> <span> <sstream>
  <string> <string_view> <unordered_map> <variant> <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

file(WRITE "${CMAKE_BINARY_DIR}/fistful_pch.cpp" "// Builds the shared precompiled header.\n")
add_library(fistful_pch_pic OBJECT "${CMAKE_BINARY_DIR}/fistful_pch.cpp")
set_target_properties(fistful_pch_pic PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_precompile_headers(fistful_pch_pic PRIVATE ${FISTFUL_PCH_HEADERS})
add_library(fistful_pch_exe OBJECT "${CMAKE_BINARY_DIR}/fistful_pch.cpp")
target_precompile_headers(fistful_pch_exe PRIVATE ${FISTFUL_PCH_HEADERS})
if(FISTFUL_TESTS)
  find_package(GTest REQUIRED)
  add_library(fistful_pch_test OBJECT "${CMAKE_BINARY_DIR}/fistful_pch.cpp")
  target_link_libraries(fistful_pch_test PRIVATE GTest::gtest GTest::gmock)
  target_precompile_headers(fistful_pch_test PRIVATE ${FISTFUL_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
endif()

# ccache can reuse objects built against a precompiled header only when told to hash it as a whole.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$")
  set(launcher env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CMAKE_CXX_COMPILER_LAUNCHER})
  foreach(host fistful_pch_pic fistful_pch_exe fistful_pch_test)
    if(TARGET ${host})
      set_target_properties(${host} PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}")
    endif()
  endforeach()
  set(FISTFUL_PCH_LAUNCHER "${launcher}")
endif()

function(fistful_pch_targets_of dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    fistful_pch_targets_of(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Gives every C++ target defined so far its precompiled header; called once, after every folder.
function(fistful_precompile_all)
  fistful_pch_targets_of(${CMAKE_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    if(t MATCHES "^fistful_pch_")
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(sources ${t} SOURCES)
    if(NOT sources MATCHES "\\.(cpp|cc)(;|$)")
      continue()
    endif()
    get_target_property(pic ${t} POSITION_INDEPENDENT_CODE)
    get_target_property(links ${t} LINK_LIBRARIES)
    # SDL2's flags define _REENTRANT, which the precompiled headers were made without.
    if(links MATCHES "SDL2")
      continue()
    endif()
    if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY" OR pic)
      set(host fistful_pch_pic)
    elseif(TARGET fistful_pch_test AND links MATCHES "GTest::")
      set(host fistful_pch_test)
    else()
      set(host fistful_pch_exe)
    endif()
    target_precompile_headers(${t} REUSE_FROM ${host})
    # GCC 12 forgets inside a precompiled header that libstdc++ is a system header, and reports its
    # std::string concatenations in a few test programs as out-of-bounds copies (they are not; the
    # same files build clean without the header).
    if(NOT host STREQUAL "fistful_pch_pic" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${t} PRIVATE -Wno-array-bounds)
    endif()
    if(FISTFUL_PCH_LAUNCHER)
      set_target_properties(${t} PROPERTIES CXX_COMPILER_LAUNCHER "${FISTFUL_PCH_LAUNCHER}")
    endif()
  endforeach()
endfunction()
