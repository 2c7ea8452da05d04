# The Debian package, made with CPack from the install rules (tools/package.sh).

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marovane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Marovane developers")
set(CPACK_PACKAGE_CONTACT ${MAROVANE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: catch, carry and stamp to reveal a painting")
set(CPACK_PACKAGE_DESCRIPTION
    "A small single-player arcade game in one borderless, irregularly shaped window.
Steer a dark spiked ball over a faded world picture, catch one of the three
characters who wander over it and carry it: every paced step prints a splat
that brings back the colours of a hidden painting. Fill the characters' hearts,
score points, and let the lasting totals unlock extra controls in later games.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(MAROVANE_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MAROVANE_HOMEPAGE}")
endif()
# The libraries' packages come from dpkg-shlibdeps; the music needs a soundfont, the manual
# the desktop's opener, saving a picture a file dialog.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "timgm6mb-soundfont | fluid-soundfont-gm, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "zenity | kdialog")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
