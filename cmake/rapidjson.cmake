# RapidJSON, the event feed's JSON parser: header-only, from Debian's rapidjson-dev.
#
# The target standings_rapidjson gives its include folder. A cross build must not see the
# build machine's /usr/include (its C library headers would shadow the target's), so there
# the headers are taken through a folder of the build tree that holds nothing but a link to
# them, unless the target's own tree has them.
find_path(STANDINGS_RAPIDJSON_INCLUDE_DIR rapidjson/reader.h
          DOC "The folder that holds rapidjson/reader.h")
if(NOT STANDINGS_RAPIDJSON_INCLUDE_DIR AND CMAKE_CROSSCOMPILING)
  find_path(standings_rapidjson_host_dir rapidjson/reader.h NO_CMAKE_FIND_ROOT_PATH)
  if(standings_rapidjson_host_dir)
    set(standings_rapidjson_only "${CMAKE_BINARY_DIR}/rapidjson-include")
    file(MAKE_DIRECTORY "${standings_rapidjson_only}")
    file(CREATE_LINK "${standings_rapidjson_host_dir}/rapidjson"
         "${standings_rapidjson_only}/rapidjson" SYMBOLIC)
    set(STANDINGS_RAPIDJSON_INCLUDE_DIR "${standings_rapidjson_only}" CACHE PATH
        "The folder that holds rapidjson/reader.h" FORCE)
  endif()
endif()
if(NOT STANDINGS_RAPIDJSON_INCLUDE_DIR)
  message(FATAL_ERROR "RapidJSON not found: apt-get install rapidjson-dev, or set "
                      "STANDINGS_RAPIDJSON_INCLUDE_DIR to the folder that holds rapidjson/")
endif()

add_library(standings_rapidjson INTERFACE)
target_include_directories(standings_rapidjson SYSTEM INTERFACE "${STANDINGS_RAPIDJSON_INCLUDE_DIR}")
# Every x86-64 processor has SSE2, with which RapidJSON skips white space 16 bytes at a time.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  target_compile_definitions(standings_rapidjson INTERFACE RAPIDJSON_SSE2)
endif()
