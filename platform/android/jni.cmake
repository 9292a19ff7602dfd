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

add_library(orbveil_jni SHARED ${CMAKE_CURRENT_LIST_DIR}/JniHost.cpp ${CMAKE_CURRENT_LIST_DIR}/JniEntry.cpp)
set_target_properties(orbveil_jni PROPERTIES OUTPUT_NAME orbveil)
target_include_directories(orbveil_jni PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${ORBVEIL_JNI_GENERATED})
if(NOT ANDROID)
  target_include_directories(orbveil_jni SYSTEM PUBLIC ${JNI_INCLUDE_DIRS})
endif()
# The whole game and engine go into the library, so that whoever loads it finds one engine with every part.
target_link_options(orbveil_jni PRIVATE "LINKER:--whole-archive" $<TARGET_FILE:orbveil_game> $<TARGET_FILE:ov_engine>
                    "LINKER:--no-whole-archive")
target_link_libraries(orbveil_jni PRIVATE orbveil_game orbveil_warnings)
add_dependencies(orbveil_jni orbveil_game ov_engine)
