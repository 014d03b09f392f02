# The browser build (configured through emcmake by scripts/web.sh). The wasm libraries the desktop build
# takes from Debian (Bullet, stb) come from FISTFUL_WEB_DEPS, a cache folder outside the tree that
# scripts/web.sh fills once. Everything else stands where the desktop build expects it: the pkg-config
# names each folder asks for are answered from files written here, so no folder needs a web branch of
# its own except engine/platform.
set(FISTFUL_WEB_DEPS "" CACHE PATH "Folder holding the wasm builds of Bullet and stb (made by scripts/web.sh)")
if(NOT EXISTS "${FISTFUL_WEB_DEPS}/lib/libBulletDynamics.a" OR NOT EXISTS "${FISTFUL_WEB_DEPS}/lib/libstb.a")
  message(FATAL_ERROR "FISTFUL_WEB_DEPS='${FISTFUL_WEB_DEPS}' holds no wasm Bullet and stb; "
                      "build through scripts/web.sh, which makes them")
endif()
set(FISTFUL_TESTS OFF CACHE BOOL "" FORCE)
set(FISTFUL_BENCH OFF CACHE BOOL "" FORCE)

option(FISTFUL_WEB_THREADS "Build the page with threads (needs a cross-origin isolated page)" OFF)

set(web "${CMAKE_SOURCE_DIR}/engine/platform/web")
# The flags the libraries were built with (native wasm exceptions: the kit catches exceptions): every
# object of the page takes the same ones.
if(NOT EXISTS "${FISTFUL_WEB_DEPS}/flags")
  message(FATAL_ERROR "${FISTFUL_WEB_DEPS} does not say which flags built it; rebuild through scripts/web.sh")
endif()
file(STRINGS "${FISTFUL_WEB_DEPS}/flags" web_flags LIMIT_COUNT 1)
separate_arguments(web_flags UNIX_COMMAND "${web_flags}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${FISTFUL_WEB_DEPS}/flags")
add_compile_options(${web_flags})
add_link_options(${web_flags})
if(FISTFUL_WEB_THREADS)
  # Threads back the asynchronous loads (shared memory: every object, the cached libraries too, is
  # built with -pthread). Memory may grow past its start at some cost to JS-side access under
  # threads; the warning about that cost says nothing new on every link.
  add_compile_options(-pthread)
  add_link_options(-pthread -Wno-pthreads-mem-growth)
endif()
# What this emscripten's libc++ lacks of C++20 (coroutine and source_location headers).
include_directories(BEFORE SYSTEM "${web}/compat")
# Bullet's wasm headers win over /usr/include/bullet, which the physics folder names for the desktop.
include_directories(BEFORE SYSTEM "${FISTFUL_WEB_DEPS}/include" "${FISTFUL_WEB_DEPS}/include/bullet")
link_directories("${FISTFUL_WEB_DEPS}/lib")

set(pc "${CMAKE_BINARY_DIR}/web-pkgconfig")
function(fistful_web_pc name cflags libs)
  file(WRITE "${pc}/${name}.pc" "Name: ${name}\nDescription: browser build stand-in\nVersion: 0\n"
                                "Cflags: ${cflags}\nLibs: ${libs}\n")
endfunction()
# GL comes from WebGL2 (GL ES 3.0): the GL header stand-in lives with the browser platform.
fistful_web_pc(epoxy "-I${web}/gl" "")
fistful_web_pc(stb "-I${FISTFUL_WEB_DEPS}/include/stb" "-lstb")
fistful_web_pc(bullet "" "-lBulletDynamics -lBulletCollision -lLinearMath")
fistful_web_pc(openal "" "-lopenal")
fistful_web_pc(sdl2 "" "")
set(ENV{PKG_CONFIG_LIBDIR} "${pc}")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# nlohmann/json is header-only; its own config file would put /usr/include (the host's libc) on the path.
set(json "${CMAKE_BINARY_DIR}/web-cmake/nlohmann_json")
file(WRITE "${json}/nlohmann_jsonConfig.cmake"
     "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
     "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
     "endif()\n")
set(nlohmann_json_DIR "${json}" CACHE PATH "" FORCE)

# The browser build's own checks (scripts/web.sh --test runs them before the page test).
enable_testing()
add_subdirectory("${CMAKE_SOURCE_DIR}/tests/engine/platform" "${CMAKE_BINARY_DIR}/tests/engine/platform")
