# The JNI face of the game: the shared library "orbveil" that a host activity (or a test JVM) loads.
# Included from the game's CMake after orbveil_game exists.
set(ORBVEIL_HOST_CLASS "org/orbveil/game/OrbveilActivity" CACHE STRING
    "The host activity class in JNI form (package/Class); the native entry points are exported for it")

if(ANDROID)
  set(ORBVEIL_HAVE_JNI TRUE)  # the NDK's sysroot has jni.h
else()
  find_package(JNI QUIET)
  set(ORBVEIL_HAVE_JNI ${JNI_FOUND})
endif()
if(NOT ORBVEIL_HAVE_JNI)
  message(STATUS "JNI headers not found (install a JDK, e.g. default-jdk-headless): the JNI host is left out")
  return()
endif()

# JNI name mangling: '_' becomes "_1", '$' (inner classes) "_00024", and the package separators '_'.
string(REPLACE "_" "_1" ORBVEIL_JNI_MANGLED_CLASS "${ORBVEIL_HOST_CLASS}")
string(REPLACE "$" "_00024" ORBVEIL_JNI_MANGLED_CLASS "${ORBVEIL_JNI_MANGLED_CLASS}")
string(REPLACE "/" "_" ORBVEIL_JNI_MANGLED_CLASS "${ORBVEIL_JNI_MANGLED_CLASS}")
set(ORBVEIL_JNI_GENERATED ${CMAKE_BINARY_DIR}/generated/jni)
configure_file(${CMAKE_CURRENT_LIST_DIR}/JniNames.h.in ${ORBVEIL_JNI_GENERATED}/JniNames.h @ONLY)

# tests/jvm builds a fully exported twin from this target's sources and include folders.
add_library(orbveil_jni SHARED ${CMAKE_CURRENT_LIST_DIR}/JniHost.cpp ${CMAKE_CURRENT_LIST_DIR}/JniEntry.cpp)
set_target_properties(orbveil_jni PROPERTIES OUTPUT_NAME orbveil ORBVEIL_JNI_MANGLED_CLASS ${ORBVEIL_JNI_MANGLED_CLASS})
target_include_directories(orbveil_jni PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${ORBVEIL_JNI_GENERATED})
if(NOT ANDROID)
  target_include_directories(orbveil_jni SYSTEM PUBLIC ${JNI_INCLUDE_DIRS})
endif()
# The game and the engine's core and scene, nothing of the desktop: the linker keeps what the JNI entry points
# reach, and the version script exports only them (tests/android/ reads the symbol table).
target_link_libraries(orbveil_jni PRIVATE orbveil_game orbveil_warnings)
target_link_options(orbveil_jni PRIVATE "LINKER:--version-script=${CMAKE_CURRENT_LIST_DIR}/exports.map"
                    "LINKER:--gc-sections")
if(NOT ORBVEIL_SANITIZE)
  # Everything the library needs is in it or in the libraries it names (a sanitizer's runtime comes from the
  # program that loads it, so sanitized builds leave this check out).
  target_link_options(orbveil_jni PRIVATE "LINKER:--no-undefined")
endif()
set_property(TARGET orbveil_jni APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/exports.map)
