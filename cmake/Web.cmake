# The browser build: the same engine and game, compiled by Emscripten to WebAssembly and drawn
# with WebGL 2. It makes build/web/index.html with slingparty.js, slingparty.wasm and
# slingparty.data (the assets and the cut fonts), ready for scripts/serve-web.
#
# Its libraries come from Debian's source packages, built once into the build folder by
# scripts/web-deps; Emscripten's own ports would download them and are not used.

set(SP_WEB_DEPS ${CMAKE_BINARY_DIR}/deps)
execute_process(COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-deps ${CMAKE_BINARY_DIR}
                RESULT_VARIABLE web_deps_result)
if(NOT web_deps_result EQUAL 0)
  message(FATAL_ERROR "scripts/web-deps failed; its logs are in ${SP_WEB_DEPS}")
endif()
set(SP_WEB_INCLUDE ${SP_WEB_DEPS}/install/include)
set(SP_WEB_LIB ${SP_WEB_DEPS}/install/lib)

# libc++ 13's gaps (coroutine, bit_cast, floating-point charconv) are bridged by web/libcxx,
# searched before the standard library's own headers.
# WebAssembly's own exceptions (Chrome 95, Safari 15.2) rather than Emscripten's JavaScript ones,
# whose every call that may throw goes out through a JavaScript trampoline; with link-time
# optimisation a level plays about half as fast again in the page.
set(SP_WEB_COMPILE_OPTIONS -fwasm-exceptions -flto -Wno-deprecated-experimental-coroutine)

# ---- engine layer ----
sp_platform_sources(SP_PLATFORM_SOURCES)
file(GLOB SP_IMGUI_SOURCES ${SP_WEB_DEPS}/imgui/*.cpp)
add_library(sp_platform OBJECT ${SP_PLATFORM_SOURCES} ${SP_IMGUI_SOURCES})
target_include_directories(sp_platform BEFORE PUBLIC ${CMAKE_SOURCE_DIR}/web/libcxx)
target_include_directories(sp_platform PUBLIC src)
target_include_directories(sp_platform SYSTEM PRIVATE ${SP_WEB_INCLUDE} ${SP_WEB_INCLUDE}/SDL2
                           ${SP_WEB_INCLUDE}/bullet ${SP_WEB_INCLUDE}/stb ${SP_WEB_DEPS}/imgui)
target_compile_options(sp_platform PUBLIC ${SP_WEB_COMPILE_OPTIONS})
target_compile_options(sp_platform PRIVATE -Wall -Wextra)
set_source_files_properties(${SP_IMGUI_SOURCES} PROPERTIES COMPILE_OPTIONS "-w")
# The assets are packed into the page's file system at /assets, the cut fonts at /fonts.
target_compile_definitions(sp_platform PRIVATE SP_BUILTIN_ASSETS="/assets")

# ---- game code ----
sp_game_sources(SP_GAME_SOURCES)
add_library(sp_game OBJECT ${SP_GAME_SOURCES})
target_compile_options(sp_game PRIVATE -Wall -Wextra)
target_link_libraries(sp_game PUBLIC sp_platform)

# ---- fonts cut to what the game can show ----
include(${CMAKE_SOURCE_DIR}/cmake/WebFonts.cmake)
sp_web_fonts(${CMAKE_BINARY_DIR}/fonts)

# ---- the page's game ----
# Emscripten's JavaScript optimiser needs Debian's acorn, which a node that is not Debian's own
# does not find by itself.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
file(GLOB SP_APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
add_executable(slingparty ${SP_APP_SOURCES})
set_target_properties(slingparty PROPERTIES SUFFIX ".js")
target_link_libraries(slingparty PRIVATE sp_game sp_platform
  ${SP_WEB_LIB}/libSDL2.a ${SP_WEB_LIB}/libBulletDynamics.a ${SP_WEB_LIB}/libBulletCollision.a
  ${SP_WEB_LIB}/libLinearMath.a)
sp_web_pack_fonts(slingparty ${CMAKE_BINARY_DIR}/fonts)
# The culture room's half in JavaScript, over the browser's Intl.
set_property(TARGET slingparty APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/culture.js
                                                          ${CMAKE_SOURCE_DIR}/web/audio.js
                                                          ${CMAKE_SOURCE_DIR}/web/display.js)
file(GLOB_RECURSE SP_ASSET_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET slingparty APPEND PROPERTY LINK_DEPENDS ${SP_ASSET_FILES})
target_link_options(slingparty PRIVATE
  -fwasm-exceptions -flto
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=[callMain]
  -sEXIT_RUNTIME=0
  -sINVOKE_RUN=0
  # SHELL: keeps CMake from merging the --preload-file options into one.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/culture.js"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/audio.js"
  # The canvas's drawing size, capped (Emscripten's device pixel ratio, given again).
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/display.js")

# ---- the page around it ----
# The home-screen icons, drawn by a script of ours.
set(SP_WEB_ICONS ${CMAKE_BINARY_DIR}/icons/icon-192.png ${CMAKE_BINARY_DIR}/icons/icon-512.png)
add_custom_command(OUTPUT ${SP_WEB_ICONS}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-icons ${CMAKE_BINARY_DIR}/icons
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web-icons
  COMMENT "Drawing the home-screen icons" VERBATIM)
add_custom_target(sp_web_icons DEPENDS ${SP_WEB_ICONS})
add_dependencies(slingparty sp_web_icons)
foreach(page_file index.html page.js page.css slingparty.webmanifest)
  add_custom_command(TARGET slingparty POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/${page_file}
            ${CMAKE_BINARY_DIR}/${page_file})
endforeach()
# The loading bar's byte counts, and the service worker with the build's version and files.
add_custom_command(TARGET slingparty POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_BINARY_DIR} -DSOURCE=${CMAKE_SOURCE_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/WebManifest.cmake)
# The page's files are copied after each link; a change to them alone links again.
set_property(TARGET slingparty APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html
  ${CMAKE_SOURCE_DIR}/web/page.js ${CMAKE_SOURCE_DIR}/web/page.css ${CMAKE_SOURCE_DIR}/web/slingparty.webmanifest
  ${CMAKE_SOURCE_DIR}/web/service-worker.js ${CMAKE_SOURCE_DIR}/cmake/WebManifest.cmake ${SP_WEB_ICONS})
