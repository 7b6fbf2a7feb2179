# The Debian package: `cpack -G DEB` in a build folder (scripts/package.sh does it) makes
# rpgplay_VERSION_ARCH.deb from what `cmake --install` puts under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rpgplay)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The rpgplay developers")
set(CPACK_PACKAGE_CONTACT "The rpgplay developers <rpgplay@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "player for role-playing games stored in one game archive")
# The summary is the first line of the package's description; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "rpgplay plays role-playing games stored in one lumped game archive (.rpg):
tile maps with animated tiles, a party that walks tile by tile, figures that
wander and talk, text boxes with choices, doors between maps and random
battles. It comes with a demo game and with tools for authors: rpgplay-build
compiles a game from text sources, rpgplay-info checks an archive.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian's games section is for programs in /usr/games; the player and its tools live in /usr/bin.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# rpgplay-render draws without a display through Mesa's EGL driver and software rasteriser,
# which the linked libraries do not name.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libegl-mesa0, libgl1-mesa-dri")
# Directories CPack creates get the usual modes, whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
