# Which sources make the engine layer on this build. A room of the engine that differs between
# platforms keeps a second source beside the native one, named X_web.cpp for X.cpp: the web build
# takes it in place of X.cpp, and the native builds never see it.
function(sp_platform_sources out_var)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/*.cpp)
  set(chosen "")
  foreach(source IN LISTS all)
    if(source MATCHES "_web\\.cpp$")
      if(EMSCRIPTEN)
        list(APPEND chosen ${source})
      endif()
    else()
      string(REGEX REPLACE "\\.cpp$" "_web.cpp" twin ${source})
      if(NOT (EMSCRIPTEN AND EXISTS ${twin}))
        list(APPEND chosen ${source})
      endif()
    endif()
  endforeach()
  set(${out_var} ${chosen} PARENT_SCOPE)
endfunction()

# The game's own folders: the same on every platform.
function(sp_game_sources out_var)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/play/*.cpp ${CMAKE_SOURCE_DIR}/src/screens/*.cpp
    ${CMAKE_SOURCE_DIR}/src/toolkit/*.cpp ${CMAKE_SOURCE_DIR}/src/input_text/*.cpp
    ${CMAKE_SOURCE_DIR}/src/data/*.cpp ${CMAKE_SOURCE_DIR}/src/rig/*.cpp
    ${CMAKE_SOURCE_DIR}/src/services/*.cpp ${CMAKE_SOURCE_DIR}/src/look/*.cpp
    ${CMAKE_SOURCE_DIR}/src/qa/*.cpp ${CMAKE_SOURCE_DIR}/src/stage/*.cpp)
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()
