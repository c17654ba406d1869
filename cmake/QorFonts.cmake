# The typefaces the app ships: Inter for text, the Material icon font for
# icons and Noto Color Emoji for emoji. They come from Debian's font packages
# (tools/setup installs them); the build copies them out of /usr/share/fonts
# and compiles them into the resources of the app's core under :/qor/fonts,
# where start-up registers them. Their licences are in assets/fonts.

set(QOR_FONT_FILES
  "opentype/inter/Inter-Regular.otf"
  "opentype/inter/Inter-Medium.otf"
  "opentype/inter/Inter-SemiBold.otf"
  "opentype/inter/Inter-Bold.otf"
  "opentype/inter/Inter-ExtraBold.otf"
  "truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"
  "truetype/noto/NotoColorEmoji.ttf")
set(QOR_FONT_SEARCH_ROOTS "/usr/share/fonts" "/usr/local/share/fonts" CACHE STRING
  "Folders holding Debian's font packages (fonts-inter, fonts-material-design-icons-iconfont, fonts-noto-color-emoji)")

set(QOR_FONT_STAGE "${CMAKE_BINARY_DIR}/generated/fonts")
set(QOR_FONT_STAGED)
foreach(rel ${QOR_FONT_FILES})
  get_filename_component(name "${rel}" NAME)
  unset(QOR_FONT_SOURCE)
  find_file(QOR_FONT_SOURCE "${rel}" PATHS ${QOR_FONT_SEARCH_ROOTS} NO_DEFAULT_PATH NO_CACHE)
  if(NOT QOR_FONT_SOURCE)
    message(FATAL_ERROR "Font ${rel} not found under ${QOR_FONT_SEARCH_ROOTS}: run tools/setup")
  endif()
  configure_file("${QOR_FONT_SOURCE}" "${QOR_FONT_STAGE}/${name}" COPYONLY)
  list(APPEND QOR_FONT_STAGED "${QOR_FONT_STAGE}/${name}")
endforeach()
file(GLOB QOR_FONT_LICENCES CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/fonts/*.txt")
foreach(licence ${QOR_FONT_LICENCES})
  get_filename_component(name "${licence}" NAME)
  configure_file("${licence}" "${QOR_FONT_STAGE}/${name}" COPYONLY)
  list(APPEND QOR_FONT_STAGED "${QOR_FONT_STAGE}/${name}")
endforeach()

# The emoji font (11 MB of colour pictures) ships in the asset pack beside
# the module (cmake/QorAssetPack.cmake) under the same folder; the text and
# icon faces stay compiled in.
set(QOR_EMOJI_FONT_STAGED "${QOR_FONT_STAGE}/NotoColorEmoji.ttf")
list(REMOVE_ITEM QOR_FONT_STAGED "${QOR_EMOJI_FONT_STAGED}")
set(QOR_EMOJI_FONT_QRC "${CMAKE_BINARY_DIR}/generated/emoji_font.qrc")
file(CONFIGURE OUTPUT "${QOR_EMOJI_FONT_QRC}" CONTENT [[<RCC>
  <qresource prefix="/qor/fonts">
    <file alias="NotoColorEmoji.ttf">@QOR_EMOJI_FONT_STAGED@</file>
  </qresource>
</RCC>
]] @ONLY)
list(APPEND QOR_ASSET_PACK_QRCS "${QOR_EMOJI_FONT_QRC}")

# Compiled straight into an object file rather than through a generated C++
# array.
qt_add_resources(qor_app_core qor_fonts
  PREFIX "/qor/fonts"
  BASE "${QOR_FONT_STAGE}"
  BIG_RESOURCES
  FILES ${QOR_FONT_STAGED}
  OUTPUT_TARGETS QOR_FONT_RESOURCE_TARGETS)
# A static library hands its resource object to whoever links it, but a
# link does not wait for that object to be compiled: make the library's own
# build wait, so every link after it finds the object in place.
add_dependencies(qor_app_core ${QOR_FONT_RESOURCE_TARGETS})
