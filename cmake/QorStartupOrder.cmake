# The release app module lays out the code a start runs side by side.
#
# Compiled one section a function (-ffunction-sections), the module is linked
# by lld with cmake/startup-order.txt as its symbol order: the functions a
# start runs, those before the first frame first (tools/startup-order writes
# the list). Spread over the module's 18 MB of code, those 3,000 functions
# kept some 10 MB of it resident (the kernel maps the pages around each one
# it touches) and cost a page fault apiece on the way to the first frame.
# Functions the list does not name follow in the usual order.
#
# Only the release build on Linux: the others are for debugging and checks,
# where the layout buys nothing. lld 15 or later, for the packed relative
# relocations (tools/setup installs lld-16); without it the module is linked
# as the other builds are, with a notice.
option(QOR_STARTUP_ORDER "Release: lay out the app module's start-up code side by side (needs lld 15+)" ON)
set(QOR_STARTUP_ORDER_FILE "${PROJECT_SOURCE_DIR}/cmake/startup-order.txt")
set(QOR_STARTUP_ORDER_LINK_OPTIONS "")

if(QOR_STARTUP_ORDER AND CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT WIN32 AND NOT APPLE
   AND NOT QOR_SANITIZE AND NOT QOR_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  find_program(QOR_LLD NAMES ld.lld PATHS /usr/lib/llvm-18/bin /usr/lib/llvm-17/bin /usr/lib/llvm-16/bin
               /usr/lib/llvm-15/bin NO_DEFAULT_PATH)
  if(QOR_LLD)
    get_filename_component(qor_lld_dir "${QOR_LLD}" DIRECTORY)
    add_compile_options(-ffunction-sections)
    # GCC finds the linker named by -fuse-ld in the folders -B names first.
    set(QOR_STARTUP_ORDER_LINK_OPTIONS "-B${qor_lld_dir}" -fuse-ld=lld
        "-Wl,--symbol-ordering-file=${QOR_STARTUP_ORDER_FILE}" -Wl,--no-warn-symbol-ordering)
  else()
    message(STATUS "lld 15 or later not found (tools/setup installs lld-16): the app module's code keeps the usual order")
  endif()
endif()

function(qor_startup_order target)
  if(QOR_STARTUP_ORDER_LINK_OPTIONS)
    target_link_options(${target} PRIVATE ${QOR_STARTUP_ORDER_LINK_OPTIONS})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${QOR_STARTUP_ORDER_FILE}")
  endif()
endfunction()
