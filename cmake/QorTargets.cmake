# Shared settings for every target of the project.

# The layers are static libraries linked only inside this build: thin
# archives name their object files instead of copying them, which halves the
# disk a build tree takes (the app core's archive alone is most of a gigabyte).
if(NOT WIN32 AND NOT APPLE)
  set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endif()

set(QOR_WARNINGS -Wall -Wextra)
# GCC before 13 flags designated initialisers that leave members at their
# default member initialisers, which is how the kit's option structs are meant
# to be filled (`{.title = ..., .onClose = ...}`); the warning says nothing
# there, so it is off for those compilers only.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND QOR_WARNINGS -Wno-missing-field-initializers)
endif()

function(qor_common_settings target)
  target_compile_options(${target} PRIVATE ${QOR_WARNINGS})
  target_compile_definitions(${target} PRIVATE
    QT_USE_QSTRINGBUILDER
    QT_NO_KEYWORDS
    QT_NO_URL_CAST_FROM_STRING)
  if(QOR_SANITIZE)
    # GCC's "undefined" leaves out out-of-range float-to-integer casts (1e20
    # into an int): named on its own, so outside numbers that skip the checked
    # reader fail the tests.
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined,float-cast-overflow)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow)
  endif()
  if(QOR_BUILD_FUZZ)
    # libFuzzer's coverage with both sanitizers in every layer. Clang 14's
    # function check cannot place its data beside the parts it splits off a
    # coroutine ("Cannot represent a difference across sections"): it is off.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                                             -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  qor_link_settings(${target})
endfunction()

# Less for the dynamic linker to do before the first frame: no library is
# recorded as needed unless something of it is used (--as-needed), the symbol
# hash tables are laid out for fewer probes (-O1), and a shared library binds
# calls to its own functions at link time (-Bsymbolic-functions) rather than
# through symbol lookups at load time; its relative relocations are packed
# (DT_RELR: a few kilobytes where the plain table of the app module's 12,000
# took 290 KB to read at every start).
function(qor_link_settings target)
  if(WIN32 OR APPLE)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE" OR type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
    target_link_options(${target} PRIVATE -Wl,--as-needed -Wl,-O1)
  endif()
  if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
    target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions -Wl,-z,pack-relative-relocs)
  endif()
endfunction()

# The precompiled header holds Qt and the standard library only.
# QOR_PCH=OFF builds without them: a smaller build tree, and a check that
# every file includes what it uses.
# A target compiled with the same flags as another may name it as DONOR and
# reuse its header instead of building one of its own: each header is some
# 100 MB, and the features and the core would otherwise hold one apiece.
option(QOR_PCH "Precompiled headers for Qt and the standard library" ON)
function(qor_pch target)
  if(NOT QOR_PCH)
    return()
  endif()
  if(ARGC GREATER 1)
    target_precompile_headers(${target} REUSE_FROM ${ARGV1})
    return()
  endif()
  target_precompile_headers(${target} PRIVATE
    <QtCore/QObject> <QtCore/QString> <QtCore/QByteArray> <QtCore/QList> <QtCore/QHash>
    <QtCore/QJsonObject> <QtCore/QJsonArray> <QtCore/QJsonValue> <QtCore/QDateTime> <QtCore/QUrl>
    <memory> <functional> <optional> <chrono> <vector> <string>)
endfunction()

# A layer of the project: a static library whose sources are the files of one folder.
# EXCLUDE leaves out the files whose paths match a regular expression (a
# subfolder built as a library of its own).
# PCH_FROM reuses that target's precompiled header (same flags required).
# Usage: qor_layer(<target> DIR <folder> [EXCLUDE <regex>] [PCH_FROM <target>] [DEPS ...] [PUBLIC_DEPS ...])
function(qor_layer target)
  cmake_parse_arguments(ARG "" "DIR;EXCLUDE;PCH_FROM" "DEPS;PUBLIC_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    "${ARG_DIR}/*.cpp" "${ARG_DIR}/*.h" "${ARG_DIR}/*.qrc")
  list(FILTER srcs EXCLUDE REGEX "/platform_win/|_win\\.cpp$")
  if(ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  # Resource lists of the asset pack (cmake/QorAssetPack.cmake) ship in the
  # pack beside the module, not compiled into the layer.
  if(QOR_ASSET_PACK_QRCS)
    list(REMOVE_ITEM srcs ${QOR_ASSET_PACK_QRCS})
  endif()
  if(NOT srcs)
    # A layer that has no code yet still exists, so the targets above it link.
    set(stub "${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp")
    file(WRITE "${stub}" "// no sources yet\n")
    set(srcs "${stub}")
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
  qor_common_settings(${target})
  qor_pch(${target} ${ARG_PCH_FROM})
endfunction()

# A test executable of one area: every *_test.cpp below the folders given.
# Usage: qor_test(<target> DIRS <folders...> DEPS <libs...>)
function(qor_test target)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(srcs)
  foreach(d ${ARG_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS "${d}/*.cpp" "${d}/*.h")
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE qor_test_support ${ARG_DEPS} GTest::gmock)
  # Where tests find files of the source tree (golden images, seeds).
  target_compile_definitions(${target} PRIVATE QOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  qor_common_settings(${target})
  qor_pch(${target})
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QOR_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output")
endfunction()
