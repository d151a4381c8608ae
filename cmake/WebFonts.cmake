# The web build's fonts: scripts/subset-fonts cuts the installed Noto Sans CJK (its Japanese and
# Simplified Chinese faces) and DejaVu Sans down to the characters the game can show, so the
# browser downloads about 200 KB of fonts instead of 40 MB. The cut runs again when the keyword
# table, the content's JSON files, the culture characters or the script change, and fails the
# build when a text the game shows has a character that no face has.
#
#   include(cmake/WebFonts.cmake)
#   sp_web_fonts(${CMAKE_BINARY_DIR}/fonts)       # target sp_web_fonts; SP_WEB_FONT_FILES
#   sp_web_pack_fonts(slingparty ${CMAKE_BINARY_DIR}/fonts)   # packed at /fonts

set(SP_WEB_FONTS_ROOT "${CMAKE_CURRENT_LIST_DIR}/..")

function(sp_web_fonts OUT_DIR)
  set(names NotoSansCJKjp-Regular.otf NotoSansCJKjp-Bold.otf NotoSansCJKsc-Regular.otf
            NotoSansCJKsc-Bold.otf DejaVuSans.ttf DejaVuSans-Bold.ttf)
  set(outputs "")
  foreach(name IN LISTS names)
    list(APPEND outputs "${OUT_DIR}/${name}")
  endforeach()
  set(root "${SP_WEB_FONTS_ROOT}")
  file(GLOB_RECURSE content CONFIGURE_DEPENDS "${root}/assets/*.json")
  set(depends "${root}/scripts/subset-fonts" "${root}/assets/Text/Keyword.csv" "${root}/web/fonts/culture-chars.txt"
              ${content})
  # The installed fonts too, where they are; the script names what is missing.
  foreach(source /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
                 /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
                 /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
                 /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
    if(EXISTS "${source}")
      list(APPEND depends "${source}")
    endif()
  endforeach()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND "${root}/scripts/subset-fonts" "${OUT_DIR}"
    DEPENDS ${depends}
    COMMENT "Cutting the UI fonts to the characters the game can show"
    VERBATIM)
  add_custom_target(sp_web_fonts DEPENDS ${outputs})
  set(SP_WEB_FONT_FILES ${outputs} PARENT_SCOPE)
endfunction()

# Packs the cut fonts into TARGET's file system at /fonts, where the web build's font room
# looks (platform/ui/FontLocations_web.cpp), and links again when they change.
function(sp_web_pack_fonts TARGET OUT_DIR)
  add_dependencies(${TARGET} sp_web_fonts)
  target_link_options(${TARGET} PRIVATE "SHELL:--preload-file ${OUT_DIR}@/fonts")
  set_property(TARGET ${TARGET} APPEND PROPERTY LINK_DEPENDS ${SP_WEB_FONT_FILES})
endfunction()
