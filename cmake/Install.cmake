# Installing the desktop game and packaging it as a .deb:
#   cmake --install build --prefix DIR      bin/orbveil, share/orbveil/res, the desktop entry, icons,
#                                           AppStream metainfo, the man page and the licence
#   cd build && cpack -G DEB                orbveil_<version>_<arch>.deb (dependencies from dpkg-shlibdeps)
# The program finds its resources at ../share/orbveil/res beside its own executable.
include(GNUInstallDirs)

set(ORBVEIL_APP_ID "io.github.orbveil.Orbveil")
set(ORBVEIL_SHARE_SOURCE "${PROJECT_SOURCE_DIR}/platform/desktop/share")
configure_file("${ORBVEIL_SHARE_SOURCE}/${ORBVEIL_APP_ID}.metainfo.xml"
               "${PROJECT_BINARY_DIR}/share/${ORBVEIL_APP_ID}.metainfo.xml" @ONLY)
configure_file("${ORBVEIL_SHARE_SOURCE}/orbveil.6" "${PROJECT_BINARY_DIR}/share/orbveil.6" @ONLY)

install(TARGETS orbveil RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${PROJECT_SOURCE_DIR}/res" DESTINATION ${CMAKE_INSTALL_DATADIR}/orbveil)
install(FILES "${ORBVEIL_SHARE_SOURCE}/orbveil.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${PROJECT_BINARY_DIR}/share/${ORBVEIL_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES "${PROJECT_BINARY_DIR}/share/orbveil.6" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The icons are made by the asset tools (tools/assets/generate.sh) from assets/icons/orbveil.svg.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/platform/desktop/icons/" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orbveil RENAME copyright)

set(CPACK_PACKAGE_NAME "orbveil")
set(CPACK_PACKAGE_VENDOR "Orbveil developers")
set(CPACK_PACKAGE_CONTACT "Orbveil developers <dev@orbveil.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bubble-shooting puzzle game")
set(CPACK_PACKAGE_DESCRIPTION "Aim the cannon and fire bubbles into a field that hangs from the top; three or\n more connected bubbles of one kind burst. 210 levels, props and a daily gift.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Only the game goes into the package: the tests, tools and benchmarks install nothing.
set(CPACK_COMPONENTS_ALL Unspecified)
include(CPack)
