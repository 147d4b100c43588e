# A Debian package of the installation: cpack -G DEB in the build folder (or
# cmake --build BUILD --target package). The dependencies come from
# dpkg-shlibdeps, so they match the libraries the programs were linked with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pimo-editor)
set(CPACK_PACKAGE_VENDOR "The PIMO Editor developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "level editor of the PIMO tile-based game")
set(CPACK_PACKAGE_DESCRIPTION
  "PIMO Editor lays out the 20 screens of a level of the PIMO game: walls in\n\
three wall rows, items on a grid of 32 by 18 cells, a colour per wall row,\n\
links between screens and a water bar. The pimo-level command checks, exports\n\
as assembler source and compares level files for the game's build.")
set(CPACK_PACKAGE_CONTACT "The PIMO Editor developers <pimo-editor@example.org>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
