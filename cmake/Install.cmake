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
