# Run by cpack on the staged files of each package, before it is made (CPACK_PRE_BUILD_SCRIPTS).
# For the .deb, puts them the way Debian's policy wants them:
#   /usr/share/doc/standings/copyright        the license, in the machine-readable format
#   /usr/share/doc/standings/changelog.gz     compressed with gzip -9n, as is the manual page
# drops the LICENSE file that the copyright file stands for, and strips the program as
# Debian's own packages are (no .comment section). Other packages keep the files as
# cmake --install leaves them.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

set(prefix "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(docdir "${prefix}/${CPACK_STANDINGS_DOCDIR}")
set(man_page "${prefix}/${CPACK_STANDINGS_MANDIR}/man1/standings.1")
foreach(required "${docdir}/LICENSE" "${man_page}")
  if(NOT EXISTS "${required}")
    message(FATAL_ERROR "debian_files.cmake: ${required} was not staged")
  endif()
endforeach()

# The copyright file, from LICENSE: its copyright line, and the text after it as the license
# paragraph, each line indented by a space and an empty line written as " .".
file(READ "${CPACK_RESOURCE_FILE_LICENSE}" license)
if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.+)$")
  message(FATAL_ERROR "debian_files.cmake: no copyright line in ${CPACK_RESOURCE_FILE_LICENSE}")
endif()
set(holder "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" terms)
string(REPLACE "\n\n" "\n.\n" terms "${terms}")
string(REPLACE "\n" "\n " terms "${terms}")
file(WRITE "${docdir}/copyright"
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${CPACK_PACKAGE_NAME}
Upstream-Contact: ${CPACK_PACKAGE_CONTACT}

Files: *
Copyright: ${holder}
License: Expat
 ${terms}
")
file(REMOVE "${docdir}/LICENSE")

# gzip -n leaves out the name and time of the file, so that the package is the same on every
# build.
function(compress path)
  execute_process(COMMAND gzip -9nf "${path}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "debian_files.cmake: gzip ${path} failed: ${status}")
  endif()
endfunction()

file(WRITE "${docdir}/changelog"
"${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium

  * Version ${CPACK_PACKAGE_VERSION}.

 -- ${CPACK_PACKAGE_CONTACT}  ${CPACK_STANDINGS_RELEASE_DATE}
")
compress("${docdir}/changelog")
compress("${man_page}")

if(CPACK_STANDINGS_STRIP)
  execute_process(
    COMMAND "${CPACK_STANDINGS_STRIP}" --remove-section=.comment --remove-section=.note
            "${prefix}/${CPACK_STANDINGS_BINDIR}/standings"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "debian_files.cmake: stripping the program failed: ${status}")
  endif()
endif()
