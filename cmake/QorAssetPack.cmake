# The asset pack: the pictures that only some pages show, and the emoji
# font, in one Qt binary resource file beside the app module
# (bin/qor_assets.rcc) rather than compiled into it. The module registers it
# from its own folder at start-up (lib/base/asset_pack.h), so every ":/..."
# path reads as before; tests and benchmarks register the built file by its
# path. Uncompressed: the pictures are WebP already, and the fonts are read
# straight from the mapped file.
#
# QOR_ASSET_PACK_QRCS: the resource lists cmake/asset_pack.txt names
# (absolute), which the layers leave out of their sources (qor_layer);
# qor_add_asset_pack() builds the pack from them and any lists added since.

set(QOR_ASSET_PACK_FILE "${CMAKE_BINARY_DIR}/bin/qor_assets.rcc")
set(QOR_ASSET_PACK_LIST "${PROJECT_SOURCE_DIR}/cmake/asset_pack.txt")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${QOR_ASSET_PACK_LIST}")
file(STRINGS "${QOR_ASSET_PACK_LIST}" qor_asset_pack_lines)
set(QOR_ASSET_PACK_QRCS)
foreach(line IN LISTS qor_asset_pack_lines)
  string(REGEX REPLACE "#.*$" "" rel "${line}")
  string(STRIP "${rel}" rel)
  if(rel STREQUAL "")
    continue()
  endif()
  if(NOT EXISTS "${PROJECT_SOURCE_DIR}/${rel}")
    message(FATAL_ERROR "cmake/asset_pack.txt names ${rel}, which does not exist")
  endif()
  list(APPEND QOR_ASSET_PACK_QRCS "${PROJECT_SOURCE_DIR}/${rel}")
endforeach()

function(qor_add_asset_pack)
  qt_add_binary_resources(qor_asset_pack ${QOR_ASSET_PACK_QRCS}
    DESTINATION "${QOR_ASSET_PACK_FILE}"
    OPTIONS --no-compress)
endfunction()
