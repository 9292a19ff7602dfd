# Run by cpack after it has installed the build into its staging folder: the programs move from usr/bin to
# usr/games, where Debian's games are, so the quick local .deb is laid out as the Debian package is. A prefix
# install (cmake --install) keeps them in bin/.
file(GLOB_RECURSE _programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/bin/*"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
foreach(_program IN LISTS _programs)
  get_filename_component(_bin "${_program}" DIRECTORY)
  get_filename_component(_usr "${_bin}" DIRECTORY)
  get_filename_component(_name "${_program}" NAME)
  file(MAKE_DIRECTORY "${_usr}/games")
  file(RENAME "${_program}" "${_usr}/games/${_name}")
endforeach()
foreach(_program IN LISTS _programs)
  get_filename_component(_bin "${_program}" DIRECTORY)
  file(GLOB _left "${_bin}/*")
  if(IS_DIRECTORY "${_bin}" AND NOT _left)
    file(REMOVE_RECURSE "${_bin}")
  endif()
endforeach()
