# The game installs into its own folder (the executable with the music and the manual beside
# it), with a command in bin, a desktop entry and the icon.
set(MAROVANE_GAMEDIR ${CMAKE_INSTALL_LIBDIR}/marovane)
install(TARGETS marovane RUNTIME DESTINATION ${MAROVANE_GAMEDIR})
install(FILES ${CMAKE_SOURCE_DIR}/assets/Lunko.mid ${CMAKE_SOURCE_DIR}/assets/Manual.txt
        DESTINATION ${MAROVANE_GAMEDIR} OPTIONAL)
install(CODE "
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(CREATE_LINK \"../${MAROVANE_GAMEDIR}/marovane\"
       \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/marovane\" SYMBOLIC)
")
install(FILES ${CMAKE_SOURCE_DIR}/app/marovane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 32 48 256)
  set(icon ${CMAKE_SOURCE_DIR}/assets/icon/marovane-${size}.png)
  if(size EQUAL 256)
    set(icon ${CMAKE_SOURCE_DIR}/assets/icon/marovane.png)
  endif()
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME marovane.png)
endforeach()

# An installed game keeps its records in the user's data folder, never in the installation:
# the game looks for this marker beside its executable. A built or unpacked game has none and
# keeps them beside the executable.
option(MAROVANE_INSTALLED_RECORDS_IN_USER_DIR
       "An installed game keeps its records in the user's data folder" ON)
if(MAROVANE_INSTALLED_RECORDS_IN_USER_DIR)
  file(WRITE ${CMAKE_BINARY_DIR}/marovane.installed
       "This game is installed: its records live in the user's data folder.\n")
  install(FILES ${CMAKE_BINARY_DIR}/marovane.installed DESTINATION ${MAROVANE_GAMEDIR})
endif()
