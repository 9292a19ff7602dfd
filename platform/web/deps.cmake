# The browser build's libraries: the static WebAssembly builds of tools/web/deps.sh under ORBVEIL_WEB_DEPS,
# behind the same target names the desktop build gets from pkg-config and CMake's finders.
# Linked by path: emcc would turn a plain -lSDL2_mixer into one of its own ports, which it cannot build here.
set(ORBVEIL_WEB_DEPS "${PROJECT_SOURCE_DIR}/build-web/deps" CACHE PATH "Prefix of the WebAssembly libraries (tools/web/deps.sh)")
set(_web_lib ${ORBVEIL_WEB_DEPS}/lib)
foreach(lib SDL2_mixer SDL2_ttf SDL2_image SDL2 freetype vorbisfile vorbis ogg pugixml png16 jpeg z)
  if(NOT EXISTS ${_web_lib}/lib${lib}.a)
    message(FATAL_ERROR "${_web_lib}/lib${lib}.a is missing: run tools/web/deps.sh (tools/web/build.sh does)")
  endif()
endforeach()

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${ORBVEIL_WEB_DEPS}/include/SDL2 ${ORBVEIL_WEB_DEPS}/include)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${_web_lib}/libSDL2_mixer.a ${_web_lib}/libSDL2_ttf.a
  ${_web_lib}/libSDL2_image.a ${_web_lib}/libSDL2.a ${_web_lib}/libfreetype.a ${_web_lib}/libvorbisfile.a
  ${_web_lib}/libvorbis.a ${_web_lib}/libogg.a ${_web_lib}/libz.a)

add_library(PkgConfig::IMAGECODECS INTERFACE IMPORTED)
target_include_directories(PkgConfig::IMAGECODECS INTERFACE ${ORBVEIL_WEB_DEPS}/include)
target_link_libraries(PkgConfig::IMAGECODECS INTERFACE ${_web_lib}/libpng16.a ${_web_lib}/libjpeg.a ${_web_lib}/libz.a)

add_library(pugixml::pugixml INTERFACE IMPORTED)
target_include_directories(pugixml::pugixml INTERFACE ${ORBVEIL_WEB_DEPS}/include)
target_link_libraries(pugixml::pugixml INTERFACE ${_web_lib}/libpugixml.a)

# CMake's own finder, told where ours is: the game asks for zlib through it too.
set(ZLIB_INCLUDE_DIR ${ORBVEIL_WEB_DEPS}/include CACHE PATH "zlib's include folder" FORCE)
set(ZLIB_LIBRARY ${_web_lib}/libz.a CACHE FILEPATH "zlib's library" FORCE)
find_package(ZLIB REQUIRED)

# rapidjson's, CLI11's and stb's headers came with the libraries (the finders look in the system folders only).
if(NOT ORBVEIL_STB_DIR)
  set(ORBVEIL_STB_DIR ${ORBVEIL_WEB_DEPS}/include CACHE PATH "stb's include folder" FORCE)
endif()
if(NOT ORBVEIL_CLI11_DIR)
  set(ORBVEIL_CLI11_DIR ${ORBVEIL_WEB_DEPS}/include CACHE PATH "CLI11's include folder" FORCE)
endif()
if(NOT ORBVEIL_RAPIDJSON_DIR)
  set(ORBVEIL_RAPIDJSON_DIR ${ORBVEIL_WEB_DEPS}/include CACHE PATH "rapidjson's include folder" FORCE)
endif()

# rapidjson 1.1.0's member iterators define != in a way C++20 finds ambiguous; clang (emscripten's compiler) warns
# at every comparison in our code, GCC (the desktop build) does not. The library's, not ours: that one warning off.
target_compile_options(orbveil_warnings INTERFACE -Wno-ambiguous-reversed-operator)
