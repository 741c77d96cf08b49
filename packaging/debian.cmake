# The Debian package: make package gives kwaffels_<version>_<arch>.deb.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "kwaffels")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "${KWAFFELS_DEVELOPER}")
set(CPACK_PACKAGE_CONTACT "${MakerEmail}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KWAFFELS_DEVELOPER} <${MakerEmail}>")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KWAFFELS_HOMEPAGE}")
# The libraries come from dpkg-shlibdeps; the music needs a General MIDI soundfont, the screens
# the Liberation fonts, the history and a school's server Qt's SQLite and PostgreSQL drivers (plugins)
# and Qt's own dialogs their Dutch texts: nothing links to those.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "timgm6mb-soundfont, fonts-liberation2, libqt6sql6-sqlite, libqt6sql6-psql, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"place-value practice game for primary-school children (in Dutch)
Kwaffels drills place value: every exercise shows a sum such as
45,6 ? ? = 4,56, and the child completes it by choosing an operation
and a power of ten. Series of 10 to 50 exercises at three levels earn
points, and the best scores go into a top 10. All texts are in Dutch.

Kwaffels is een oefenspel voor de basisschool: elke oefening toont een
som zoals 45,6 ? ? = 4,56, en het kind vult ze aan met een bewerking en
een macht van tien. Reeksen van 10 tot 50 oefeningen op drie niveaus
leveren punten op, en de beste scores komen in een top 10.")
include(CPack)
