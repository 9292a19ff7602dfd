# rapidjson (Debian rapidjson-dev, header-only) for the level files and the saved progress.
find_path(ORBVEIL_RAPIDJSON_DIR rapidjson/document.h REQUIRED)
if(NOT ORBVEIL_RAPIDJSON_DIR STREQUAL "/usr/include")
  target_include_directories(orbveil_game SYSTEM PUBLIC ${ORBVEIL_RAPIDJSON_DIR})
endif()
# rapidjson 1.1.0 offsets its still-empty parse and write stacks from a null pointer; clang's
# UndefinedBehaviorSanitizer stops on that harmless library pattern, so only that one check is off
# for code that includes it. Every other check stays on.
if(ORBVEIL_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(orbveil_game PUBLIC -fno-sanitize=pointer-overflow)
endif()

# Game shell: the texture key for the start-up, and the JNI library for a host activity.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/shell/GameApp.cpp PROPERTIES
  COMPILE_DEFINITIONS "ORBVEIL_TEXTURE_KEY=${ORBVEIL_TEXTURE_KEY}")
include(${PROJECT_SOURCE_DIR}/platform/android/jni.cmake)

# zlib (Debian zlib1g-dev): the CRC-32 of replay files and of the level files they were recorded on.
find_package(ZLIB REQUIRED)
target_link_libraries(orbveil_game PRIVATE ZLIB::ZLIB)
