# Cross-builds for aarch64 Linux (the stand-in for the phones) with Debian's cross compiler
# (crossbuild-essential-arm64), against the arm64 libraries of Debian's multiarch: the
# :arm64 packages install beside the host's, under /usr/lib/aarch64-linux-gnu, and share
# the architecture-independent headers in /usr/include. scripts/test-arm64 installs both.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# GCC notes where the arm64 calling convention changed in GCC 10 (-Wpsabi); everything here
# is built by one compiler, so the note never applies.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
# Package and library searches look in the target's multiarch folders, never the host's.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")

# Debian's libsimdjson-dev cannot be installed for two architectures at once; this one
# takes the host's headers and the target's library (libsimdjson14:arm64).
set(simdjson_DIR ${CMAKE_CURRENT_LIST_DIR}/aarch64-linux-gnu CACHE PATH "simdjson for the arm64 build")

# Tests and the programs they start run under qemu-user; no binfmt_misc is needed. The
# target's libraries are multiarch, so the host's root is the emulator's library prefix.
find_program(VX_QEMU_AARCH64 qemu-aarch64)
if(VX_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VX_QEMU_AARCH64} -L /)
endif()
