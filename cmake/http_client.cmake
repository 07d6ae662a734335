# The contest server's HTTP client, as the target standings_http: libcurl (Debian's
# libcurl4-openssl-dev) everywhere but Windows, where WinHTTP and the certificate calls are
# part of the system.
if(WIN32)
  add_library(standings_http INTERFACE)
  target_link_libraries(standings_http INTERFACE winhttp crypt32)
else()
  find_package(CURL QUIET)
  if(NOT CURL_FOUND)
    message(FATAL_ERROR "libcurl not found: apt-get install libcurl4-openssl-dev, or set "
                        "CURL_INCLUDE_DIR and CURL_LIBRARY to its headers and library")
  endif()
  add_library(standings_http INTERFACE)
  target_link_libraries(standings_http INTERFACE CURL::libcurl)
endif()
