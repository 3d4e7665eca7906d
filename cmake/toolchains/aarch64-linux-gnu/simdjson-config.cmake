# simdjson for the arm64 cross build (cmake/toolchains/aarch64-linux-gnu.cmake): the host's
# headers (libsimdjson-dev) with the target's library (libsimdjson14:arm64), both built
# from the same Debian source; the target as the package's own config defines it.
if(NOT TARGET simdjson::simdjson)
  find_package(Threads REQUIRED)
  find_path(SIMDJSON_INCLUDE_DIR simdjson.h REQUIRED)
  find_library(SIMDJSON_LIBRARY NAMES simdjson libsimdjson.so.14 REQUIRED)
  add_library(simdjson::simdjson SHARED IMPORTED)
  set_target_properties(simdjson::simdjson PROPERTIES
    IMPORTED_LOCATION "${SIMDJSON_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${SIMDJSON_INCLUDE_DIR}"
    INTERFACE_COMPILE_DEFINITIONS "SIMDJSON_THREADS_ENABLED=1"
    INTERFACE_LINK_LIBRARIES Threads::Threads)
endif()
set(simdjson_FOUND TRUE)
