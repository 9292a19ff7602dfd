# Game shell: the texture key for the start-up, and the JNI library for a host activity.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/GameApp.cpp PROPERTIES
  COMPILE_DEFINITIONS "ORBVEIL_TEXTURE_KEY=${ORBVEIL_TEXTURE_KEY}")
include(${PROJECT_SOURCE_DIR}/platform/android/jni.cmake)
