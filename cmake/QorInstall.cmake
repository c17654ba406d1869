# `cmake --install`: the program's folder as it runs from the build tree
# (bin/): the host program, the app module, the libraries the module opens
# from its own folder, and the asset pack beside the module, where the
# module looks for it (lib/base/asset_pack.h).
include(GNUInstallDirs)
set(QOR_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/qorvane-dizuro" CACHE STRING
  "Folder, under the install prefix, of the program, its module, their libraries and the asset pack")
install(TARGETS qor_app qor_app_module qor_audio_qt qor_realtime_socket qor_keychain
  RUNTIME DESTINATION "${QOR_INSTALL_DIR}"
  LIBRARY DESTINATION "${QOR_INSTALL_DIR}")
install(FILES "${QOR_ASSET_PACK_FILE}" DESTINATION "${QOR_INSTALL_DIR}")
