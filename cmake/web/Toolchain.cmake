# Emscripten (Debian's) plus the prefix that scripts/web-deps fills with the WebAssembly
# builds of the game's libraries, so find_package() and pkg_check_modules() resolve there
# the same targets cmake/Dependencies.cmake uses on the desktop, and never the host's.
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/web/Toolchain.cmake ...
#
# The prefix is $VX_WEB_DEPS_DIR/prefix (default build/web/deps/prefix of this tree).
# Compiling needs the environment that `scripts/web-deps --print-env` prints (a writable
# EM_CACHE, and node's module path for emcc's optimiser).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(DEFINED ENV{VX_WEB_DEPS_DIR} AND NOT "$ENV{VX_WEB_DEPS_DIR}" STREQUAL "")
  set(VX_WEB_DEPS_PREFIX "$ENV{VX_WEB_DEPS_DIR}/prefix")
else()
  set(VX_WEB_DEPS_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../../build/web/deps/prefix")
endif()
get_filename_component(VX_WEB_DEPS_PREFIX "${VX_WEB_DEPS_PREFIX}" ABSOLUTE)

# The toolchain searches only below its find roots; the prefix becomes the first of them,
# ahead of Emscripten's sysroot, whose SDL2Config.cmake would select the SDL2 port.
list(PREPEND CMAKE_FIND_ROOT_PATH "${VX_WEB_DEPS_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${VX_WEB_DEPS_PREFIX}")

# pkg-config would otherwise answer with the host's .pc files.
set(ENV{PKG_CONFIG_LIBDIR} "${VX_WEB_DEPS_PREFIX}/lib/pkgconfig:${VX_WEB_DEPS_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
