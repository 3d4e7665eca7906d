# The web build (the web preset, Emscripten): its compile flags and its libraries.

# CLI11 reports a bad command line by throwing, and the store rolls a transaction back on
# one: exceptions are caught in the page as on the desktop.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# libc++ 13 lacks a few C++20 headers the code uses (cmake/libcxx13/README.md); clang 14
# warns that the coroutines underneath are the experimental ones.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/libcxx13)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# A routine that awaits another hands over to it as a tail call (symmetric transfer), which
# WebAssembly has as a feature of its own (every current browser runs it).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# Only there: with clang 14 turning ordinary calls in tail position into WebAssembly tail
# calls, the UI's hit test found nothing under a tap (-O3), so plain calls stay plain; the
# coroutines' transfers are required tail calls and are made all the same.
add_compile_options(-fno-optimize-sibling-calls)

# The libraries: compiled for WebAssembly by scripts/web-deps into one prefix,
# $VX_WEB_DEPS_DIR/prefix (default build/web/deps/prefix; VX_WEB_DEPS_DIR may also name a
# prefix itself), and found there by the same calls as on the desktop. Header-only
# libraries the prefix lacks come from the host's Debian packages, each through a folder of
# its own: the host's /usr/include as a whole would put glibc's headers before Emscripten's.
set(VX_WEB_DEPS_DIR "" CACHE PATH "Where scripts/web-deps builds the web build's libraries (their prefix is prefix/ in it)")
set(vx_deps ${VX_WEB_DEPS_DIR})
if(NOT vx_deps)
  set(vx_deps ${PROJECT_SOURCE_DIR}/build/web/deps)
endif()
if(IS_DIRECTORY ${vx_deps}/prefix)
  set(VX_WEB_PREFIX ${vx_deps}/prefix)
elseif(IS_DIRECTORY ${vx_deps}/include)
  set(VX_WEB_PREFIX ${vx_deps})
else()
  message(FATAL_ERROR "no web libraries in ${vx_deps}: run scripts/web (it runs scripts/web-deps) "
                      "or point VX_WEB_DEPS_DIR at them")
endif()
message(STATUS "web libraries: ${VX_WEB_PREFIX}")
list(PREPEND CMAKE_FIND_ROOT_PATH ${VX_WEB_PREFIX})
list(PREPEND CMAKE_PREFIX_PATH ${VX_WEB_PREFIX})
# pkg-config would otherwise answer with the host's .pc files.
set(ENV{PKG_CONFIG_LIBDIR} "${VX_WEB_PREFIX}/lib/pkgconfig:${VX_WEB_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(GIFLIB REQUIRED IMPORTED_TARGET libgif)
pkg_check_modules(IMAGEQUANT REQUIRED IMPORTED_TARGET imagequant)
find_package(simdjson REQUIRED)
find_package(box2d REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_mixer REQUIRED)
foreach(sdl SDL2 SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${sdl}::${sdl} AND TARGET ${sdl}::${sdl}-static)
    add_library(${sdl}::${sdl} ALIAS ${sdl}::${sdl}-static)
  endif()
endforeach()

# No pthreads in the page: nothing starts a thread there (see the web backends).
add_library(Threads::Threads INTERFACE IMPORTED)

# The host's header-only packages, one folder each.
set(vx_host_headers ${PROJECT_BINARY_DIR}/host-headers)
function(vx_host_header_library target)
  set(root ${vx_host_headers}/${target})
  string(REPLACE "::" "_" root ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(dir IN LISTS ARGN)
    if(NOT EXISTS ${dir})
      message(FATAL_ERROR "${dir} is missing (scripts/deps installs it)")
    endif()
    get_filename_component(name ${dir} NAME)
    file(CREATE_LINK ${dir} ${root}/${name} SYMBOLIC)
  endforeach()
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${root})
endfunction()
find_package(nlohmann_json 3.10 CONFIG QUIET)
if(NOT TARGET nlohmann_json::nlohmann_json)
  vx_host_header_library(nlohmann_json::nlohmann_json /usr/include/nlohmann)
endif()
find_package(CLI11 CONFIG QUIET)
if(NOT TARGET CLI11::CLI11)
  vx_host_header_library(CLI11::CLI11 /usr/include/CLI)
endif()
# libcurl's header only (types and constants): the page makes no requests through it.
file(GLOB vx_curl_header /usr/include/curl/curl.h /usr/include/*-linux-gnu*/curl/curl.h)
if(NOT vx_curl_header)
  message(FATAL_ERROR "libcurl's header is missing (scripts/deps installs libcurl4-openssl-dev)")
endif()
list(GET vx_curl_header 0 vx_curl_header)
get_filename_component(vx_curl_dir ${vx_curl_header} DIRECTORY)
vx_host_header_library(CURL::libcurl ${vx_curl_dir})
# libnotify is the desktop's; nothing of it builds for the page.
add_library(PkgConfig::LIBNOTIFY INTERFACE IMPORTED)
