# Run by cmake --install: the link bin/mawarin and the desktop entry, which name the prefix.
set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

file(MAKE_DIRECTORY "${prefix}/${MAWARIN_BINDIR}")
file(CREATE_LINK "${MAWARIN_APP_LINK}" "${prefix}/${MAWARIN_BINDIR}/mawarin" SYMBOLIC)
message(STATUS "Installing: ${prefix}/${MAWARIN_BINDIR}/mawarin -> ${MAWARIN_APP_LINK}")

set(MAWARIN_LAUNCHER "${CMAKE_INSTALL_PREFIX}/${MAWARIN_BINDIR}/mawarin")
# Exec splits its value at spaces: a path with reserved characters is quoted, and within the
# quotes ", `, $ and \ are escaped, the backslash itself once more for the entry's own escapes.
set(MAWARIN_LAUNCHER_COMMAND "${MAWARIN_LAUNCHER}")
if(MAWARIN_LAUNCHER MATCHES "[] \t\"'`$\\\\<>~|&;*?#()[]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\\\\\1" escaped "${MAWARIN_LAUNCHER}")
  set(MAWARIN_LAUNCHER_COMMAND "\"${escaped}\"")
endif()

set(entry "${prefix}/${MAWARIN_DATADIR}/applications/mawarin.desktop")
configure_file("${MAWARIN_DESKTOP_TEMPLATE}" "${entry}" @ONLY)
message(STATUS "Installing: ${entry}")
