# Hardened binaries on Linux, as Debian builds its own: stack protector, fortified libc calls (optimised builds
# only: glibc warns without optimisation), position-independent executables, read-only relocations and
# immediate binding, plus stack clash protection where the compiler has it.
# Off for the sanitizer and fuzz builds (they instrument memory themselves) and in the browser. Debian's
# package build (debian/rules) turns it off and takes the same flags from dpkg-buildflags.
option(ORBVEIL_HARDENING "Build with the hardening flags (fortify, stack protector, PIE, relro, bindnow)" ON)
if(ORBVEIL_HARDENING AND NOT EMSCRIPTEN AND NOT ORBVEIL_SANITIZE AND NOT ORBVEIL_FUZZ)
  # Executables linked as PIE (CMake adds -pie once the linker is known to take it).
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
  add_compile_options(-fstack-protector-strong
                      "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  include(CheckCXXCompilerFlag)
  check_cxx_compiler_flag(-fstack-clash-protection ORBVEIL_HAS_STACK_CLASH_PROTECTION)
  if(ORBVEIL_HAS_STACK_CLASH_PROTECTION)
    add_compile_options(-fstack-clash-protection)
  endif()
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
