# The game installs into its own folder (the executable with the music and the manual beside
# it), with a command in bin, a desktop entry, its metainfo, the icons, a manual page and its
# licence. The Debian package (tools/package.sh) is made from the same rules.
set(MAROVANE_GAMEDIR ${CMAKE_INSTALL_LIBDIR}/marovane)
set(MAROVANE_GAMEDIR_FULL ${CMAKE_INSTALL_FULL_LIBDIR}/marovane)
# Addresses the game has no home for yet: the packager gives real ones, or they are left out.
set(MAROVANE_HOMEPAGE "" CACHE STRING "The project's homepage (metainfo, Debian package); none when empty")
set(MAROVANE_SCREENSHOT_URL "" CACHE STRING "A screenshot's public URL for the metainfo; none when empty")
set(MAROVANE_MAINTAINER "" CACHE STRING
    "The Debian package's Maintainer, \"Name <address>\" (tools/package.sh requires one)")
if(MAROVANE_MAINTAINER)
  set(MAROVANE_CHANGELOG_BY "${MAROVANE_MAINTAINER}")
else()
  set(MAROVANE_CHANGELOG_BY "The Marovane developers")
endif()
option(MAROVANE_INSTALL_STRIP
       "Strip the installed executable (off for a packager who keeps the debug symbols apart)" ON)

# install(TARGETS) strips when CMAKE_INSTALL_DO_STRIP is set (cmake --install --strip): make
# that the default for the game.
if(MAROVANE_INSTALL_STRIP)
  install(CODE "set(CMAKE_INSTALL_DO_STRIP 1)")
endif()
install(TARGETS marovane RUNTIME DESTINATION ${MAROVANE_GAMEDIR})
install(FILES ${CMAKE_SOURCE_DIR}/assets/Lunko.mid ${CMAKE_SOURCE_DIR}/assets/Manual.txt
        DESTINATION ${MAROVANE_GAMEDIR} OPTIONAL)
# The tune's rendered loop goes with its licence (the soundfont's).
if(MAROVANE_RENDERED_TUNE_FILES)
  install(FILES ${MAROVANE_RENDERED_TUNE_FILES} DESTINATION ${MAROVANE_GAMEDIR})
endif()

# The command is a relative link, made here so that it is installed like any file and listed
# in install_manifest.txt.
set(staged ${CMAKE_BINARY_DIR}/install-files)
file(MAKE_DIRECTORY ${staged})
file(RELATIVE_PATH link_target ${CMAKE_INSTALL_FULL_BINDIR} ${MAROVANE_GAMEDIR_FULL}/marovane)
file(CREATE_LINK ${link_target} ${staged}/marovane SYMBOLIC)
install(FILES ${staged}/marovane DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${CMAKE_SOURCE_DIR}/app/marovane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The metainfo names a homepage and a screenshot only when the packager gives real ones.
set(MAROVANE_METAINFO_LINKS "")
if(MAROVANE_HOMEPAGE)
  string(APPEND MAROVANE_METAINFO_LINKS "  <url type=\"homepage\">${MAROVANE_HOMEPAGE}</url>\n")
endif()
if(MAROVANE_SCREENSHOT_URL)
  string(APPEND MAROVANE_METAINFO_LINKS
         "  <screenshots>\n    <screenshot type=\"default\">\n"
         "      <caption>The game window: the world view on the left, gauges and counters on the right</caption>\n"
         "      <image>${MAROVANE_SCREENSHOT_URL}</image>\n    </screenshot>\n  </screenshots>\n")
endif()
configure_file(${CMAKE_SOURCE_DIR}/app/io.github.marovane.Marovane.metainfo.xml.in
               ${staged}/io.github.marovane.Marovane.metainfo.xml @ONLY)
install(FILES ${staged}/io.github.marovane.Marovane.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon in the usual sizes (32, 48 and 256 from the icon script, the others beside them in
# hicolor/) and the scalable one.
foreach(size 16 22 24 32 48 64 128 256)
  if(size EQUAL 256)
    set(icon ${CMAKE_SOURCE_DIR}/assets/icon/marovane.png)
  elseif(size EQUAL 32 OR size EQUAL 48)
    set(icon ${CMAKE_SOURCE_DIR}/assets/icon/marovane-${size}.png)
  else()
    set(icon ${CMAKE_SOURCE_DIR}/assets/icon/hicolor/marovane-${size}.png)
  endif()
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME marovane.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/assets/icon/marovane.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual page names the installed folders; it and the changelog are compressed as Debian
# wants them (gzip -9n: no name or time stamp, so two builds give the same bytes).
find_program(GZIP_PROGRAM gzip REQUIRED)
configure_file(${CMAKE_SOURCE_DIR}/docs/man/marovane.6.in ${staged}/marovane.6 @ONLY)
set(man_gz ${staged}/marovane.6.gz)
set(changelog_gz ${staged}/changelog.gz)
add_custom_command(OUTPUT ${man_gz}
  COMMAND ${GZIP_PROGRAM} -9nc ${staged}/marovane.6 > ${man_gz}
  DEPENDS ${staged}/marovane.6 VERBATIM)
configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/changelog.in ${staged}/changelog @ONLY)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${GZIP_PROGRAM} -9nc ${staged}/changelog > ${changelog_gz}
  DEPENDS ${staged}/changelog VERBATIM)
add_custom_target(marovane_install_docs ALL DEPENDS ${man_gz} ${changelog_gz})
install(FILES ${man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/cmake/debian/copyright ${changelog_gz}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# An installed game keeps its records in the user's data folder, never in the installation:
# the game looks for this marker beside its executable. A built or unpacked game has none and
# keeps them beside the executable.
option(MAROVANE_INSTALLED_RECORDS_IN_USER_DIR
       "An installed game keeps its records in the user's data folder" ON)
if(MAROVANE_INSTALLED_RECORDS_IN_USER_DIR)
  file(WRITE ${staged}/marovane.installed
       "This game is installed: its records live in the user's data folder.\n")
  install(FILES ${staged}/marovane.installed DESTINATION ${MAROVANE_GAMEDIR})
endif()

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
