# The web build (the web preset, Emscripten): its compile flags and its libraries.

# CLI11 reports a bad command line by throwing, and the store rolls a transaction back on
# one: exceptions are caught in the page as on the desktop.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# libc++ 13 lacks a few C++20 headers the code uses (cmake/libcxx13/README.md); clang 14
# warns that the coroutines underneath are the experimental ones.
include_directories(SYSTEM BEFORE ${CMAKE_CURRENT_LIST_DIR}/libcxx13)
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The libraries: compiled for WebAssembly by scripts/web-deps into one prefix
# (VX_WEB_DEPS_DIR, default build/web/deps/prefix), found there through their CMake
# configs or pkg-config files. Header-only libraries come from the host's Debian packages,
# each through a folder of its own: the host's /usr/include as a whole would put glibc's
# headers before Emscripten's.
set(VX_WEB_DEPS_DIR "" CACHE PATH "The prefix scripts/web-deps installs the web build's libraries into")
if(NOT VX_WEB_DEPS_DIR)
  set(VX_WEB_DEPS_DIR ${PROJECT_SOURCE_DIR}/build/web/deps/prefix)
endif()
if(NOT IS_DIRECTORY ${VX_WEB_DEPS_DIR})
  message(FATAL_ERROR "no web libraries in ${VX_WEB_DEPS_DIR}: run scripts/web (it runs scripts/web-deps) "
                      "or point VX_WEB_DEPS_DIR at a prefix")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH ${VX_WEB_DEPS_DIR})
list(PREPEND CMAKE_PREFIX_PATH ${VX_WEB_DEPS_DIR})
set(ENV{PKG_CONFIG_LIBDIR} "${VX_WEB_DEPS_DIR}/lib/pkgconfig:${VX_WEB_DEPS_DIR}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
find_package(PkgConfig REQUIRED)

# vx_web_library(TARGET name [CONFIG package] [PC module]): the imported target the code
# links, from the package's CMake config when the prefix has one, else from its .pc file.
function(vx_web_library)
  cmake_parse_arguments(ARG "" "TARGET;CONFIG;PC" "" ${ARGN})
  if(TARGET ${ARG_TARGET})
    return()
  endif()
  if(ARG_CONFIG)
    find_package(${ARG_CONFIG} CONFIG QUIET NO_CMAKE_SYSTEM_PATH)
    if(TARGET ${ARG_TARGET})
      return()
    endif()
    # SDL2's own config may name the static library SDL2::SDL2-static only.
    if(TARGET ${ARG_TARGET}-static)
      add_library(${ARG_TARGET} ALIAS ${ARG_TARGET}-static)
      return()
    endif()
  endif()
  string(MAKE_C_IDENTIFIER "VXWEB_${ARG_TARGET}" var)
  pkg_check_modules(${var} QUIET IMPORTED_TARGET GLOBAL ${ARG_PC})
  if(NOT ${var}_FOUND)
    message(FATAL_ERROR "the web libraries in ${VX_WEB_DEPS_DIR} have no ${ARG_TARGET} "
                        "(no CMake config ${ARG_CONFIG}, no ${ARG_PC}.pc)")
  endif()
  add_library(${ARG_TARGET} ALIAS PkgConfig::${var})
endfunction()

# Targets named as the desktop's find modules name them (SDL2 first: the others link it).
vx_web_library(TARGET SDL2::SDL2 CONFIG SDL2 PC sdl2)
vx_web_library(TARGET SDL2_image::SDL2_image CONFIG SDL2_image PC SDL2_image)
vx_web_library(TARGET SDL2_ttf::SDL2_ttf CONFIG SDL2_ttf PC SDL2_ttf)
vx_web_library(TARGET SDL2_mixer::SDL2_mixer CONFIG SDL2_mixer PC SDL2_mixer)
vx_web_library(TARGET box2d::box2d CONFIG box2d PC box2d)
vx_web_library(TARGET SQLite::SQLite3 CONFIG SQLite3 PC sqlite3)
vx_web_library(TARGET simdjson::simdjson CONFIG simdjson PC simdjson)
vx_web_library(TARGET PkgConfig::SODIUM PC libsodium)
vx_web_library(TARGET PkgConfig::GIFLIB PC libgif)
vx_web_library(TARGET PkgConfig::IMAGEQUANT PC imagequant)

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
vx_host_header_library(nlohmann_json::nlohmann_json /usr/include/nlohmann)
vx_host_header_library(CLI11::CLI11 /usr/include/CLI)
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
