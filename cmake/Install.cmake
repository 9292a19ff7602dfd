# Installing the desktop game:
#   cmake --install build --prefix DIR      bin/orbveil and bin/orbveil-data, share/orbveil/res, the desktop
#                                           entry, icons, AppStream metainfo, the gzipped manual pages, the
#                                           copyright file and the changelog
#   tools/dev/debian-package.sh             the Debian package from debian/ (programs in /usr/games)
#   cd build && cpack -G DEB                a quick local .deb of this build, programs in /usr/games too
# The programs find their resources at ../share/orbveil/res beside their own executable, so bin/ and games/
# work alike.
include(GNUInstallDirs)

set(ORBVEIL_INSTALL_BINDIR "${CMAKE_INSTALL_BINDIR}" CACHE STRING
    "Where orbveil and orbveil-data go below the prefix (bin; Debian's package puts them in games)")
set(ORBVEIL_SYSTEM_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH
    "The system's DejaVu Sans (fonts-dejavu-core on Debian), linked as the game's font")
# On by default where the system has the font: a machine without it gets the game's copy, never a dangling link.
set(_system_font_default OFF)
if(EXISTS "${ORBVEIL_SYSTEM_FONT_FILE}")
  set(_system_font_default ON)
endif()
option(ORBVEIL_SYSTEM_FONT "Link the system's DejaVu Sans instead of installing the game's copy" ${_system_font_default})

set(ORBVEIL_APP_ID "io.github.orbveil.orbveil")
set(ORBVEIL_SHARE_SOURCE "${PROJECT_SOURCE_DIR}/platform/desktop/share")
set(ORBVEIL_SHARE_BINARY "${PROJECT_BINARY_DIR}/share")

# The releases in the AppStream metadata and the date on the manual pages come from CHANGELOG.md.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/CHANGELOG.md")
execute_process(COMMAND "${PROJECT_SOURCE_DIR}/tools/dev/changelog.sh" appstream
                OUTPUT_VARIABLE ORBVEIL_APPSTREAM_RELEASES OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE _changelog_result)
execute_process(COMMAND "${PROJECT_SOURCE_DIR}/tools/dev/changelog.sh" newest
                OUTPUT_VARIABLE _changelog_newest OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE _changelog_newest_result)
if(NOT _changelog_result EQUAL 0 OR NOT _changelog_newest_result EQUAL 0)
  message(FATAL_ERROR "CHANGELOG.md cannot be read (tools/dev/changelog.sh)")
endif()
separate_arguments(_changelog_newest)
list(GET _changelog_newest 1 ORBVEIL_RELEASE_DATE)

configure_file("${ORBVEIL_SHARE_SOURCE}/${ORBVEIL_APP_ID}.metainfo.xml"
               "${ORBVEIL_SHARE_BINARY}/${ORBVEIL_APP_ID}.metainfo.xml" @ONLY)

# Manual pages and the changelog are installed compressed, as gzip -9n makes them (no name, no time stamp).
find_program(ORBVEIL_GZIP gzip REQUIRED)
set(_compressed)
function(orbveil_gzip source output)
  add_custom_command(OUTPUT "${output}"
                     COMMAND sh -c "\"$1\" -9nc \"$2\" > \"$3\"" sh "${ORBVEIL_GZIP}" "${source}" "${output}"
                     DEPENDS "${source}" VERBATIM)
  set(_compressed ${_compressed} "${output}" PARENT_SCOPE)
endfunction()
foreach(page orbveil.6 orbveil-data.6)
  configure_file("${ORBVEIL_SHARE_SOURCE}/${page}" "${ORBVEIL_SHARE_BINARY}/${page}" @ONLY)
  orbveil_gzip("${ORBVEIL_SHARE_BINARY}/${page}" "${ORBVEIL_SHARE_BINARY}/${page}.gz")
endforeach()
orbveil_gzip("${PROJECT_SOURCE_DIR}/debian/changelog" "${ORBVEIL_SHARE_BINARY}/changelog.gz")
add_custom_target(orbveil_compressed_docs ALL DEPENDS ${_compressed})

install(TARGETS orbveil orbveil-data RUNTIME DESTINATION ${ORBVEIL_INSTALL_BINDIR})
if(ORBVEIL_SYSTEM_FONT)
  install(DIRECTORY "${PROJECT_SOURCE_DIR}/res" DESTINATION ${CMAKE_INSTALL_DATADIR}/orbveil
          REGEX "/res/fonts/(DejaVuSans\\.ttf|LICENSE-DejaVu\\.txt)$" EXCLUDE)
  # A relative link from where the font would be to the system's file, made for the prefix in use. The font's
  # licence is in the copyright file.
  set(_font_dir "${CMAKE_INSTALL_DATADIR}/orbveil/res/fonts")
  install(CODE "
    set(_link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${_font_dir}/DejaVuSans.ttf\")
    file(RELATIVE_PATH _target \"\${CMAKE_INSTALL_PREFIX}/${_font_dir}\" \"${ORBVEIL_SYSTEM_FONT_FILE}\")
    message(STATUS \"Installing: \${_link} -> \${_target}\")
    file(REMOVE \"\${_link}\")
    file(CREATE_LINK \"\${_target}\" \"\${_link}\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${_link}\")")
else()
  install(DIRECTORY "${PROJECT_SOURCE_DIR}/res" DESTINATION ${CMAKE_INSTALL_DATADIR}/orbveil)
endif()
install(FILES "${ORBVEIL_SHARE_SOURCE}/${ORBVEIL_APP_ID}.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${ORBVEIL_SHARE_BINARY}/${ORBVEIL_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES "${ORBVEIL_SHARE_BINARY}/orbveil.6.gz" "${ORBVEIL_SHARE_BINARY}/orbveil-data.6.gz"
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The icons are made by the asset tools (tools/assets/generate.sh) from assets/icons/orbveil.svg.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/platform/desktop/icons/" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
# The licences of everything installed (code, art, sounds, fonts), in Debian's machine-readable format, and the
# releases (debian/changelog is made from CHANGELOG.md).
install(FILES "${PROJECT_SOURCE_DIR}/debian/copyright" DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orbveil)
install(FILES "${ORBVEIL_SHARE_BINARY}/changelog.gz" DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orbveil)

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
if(ORBVEIL_SYSTEM_FONT)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
endif()
# The programs in /usr/games, as the Debian package has them.
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/CPackGames.cmake")
# Only the game goes into the package: the tests, tools and benchmarks install nothing.
set(CPACK_COMPONENTS_ALL Unspecified)
include(CPack)
