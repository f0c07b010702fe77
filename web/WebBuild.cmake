# The browser build: Emscripten, no threads, the libraries scripts/web.sh built from Debian's
# sources (found through CMAKE_PREFIX_PATH / CMAKE_FIND_ROOT_PATH), exceptions on (the game
# catches them). WebAssembly's own exceptions, not Emscripten's JavaScript ones: those route every
# call that may throw through JavaScript and made start-up and frames far slower (every browser
# of the last years has them).
add_compile_options(-fwasm-exceptions)
# Its clang (14) takes coroutines from <experimental/coroutine> and says so on every co_await.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

find_package(SDL2 REQUIRED CONFIG)
find_package(Freetype REQUIRED)
find_package(ZLIB REQUIRED)
# SDL2_image decodes PNG and JPEG with its bundled stb here, yet its installed configuration still
# asks for libpng and libjpeg: empty stand-ins answer for them.
foreach(dep PNG JPEG)
  if(NOT TARGET ${dep}::${dep})
    add_library(${dep}::${dep} INTERFACE IMPORTED)
  endif()
endforeach()
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
# Static builds name their targets with "-static"; the engine links the plain names.
foreach(lib SDL2_ttf SDL2_image)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()
if(TARGET SDL2_ttf::SDL2_ttf-static)
  target_link_libraries(SDL2_ttf::SDL2_ttf INTERFACE Freetype::Freetype ZLIB::ZLIB)
endif()
