# Build settings every library, program and test of the project shares. A target takes
# them with one call after it is defined:
#
#   brimtek_target(<target> [WIDGETLESS] [NO_UNITY] [NO_PCH])
#
#   WIDGETLESS  the target links Qt Core and Sql only: it gets the widget-free
#               precompiled header, so no widget declaration reaches its sources.
#   NO_UNITY    compile its files one by one (a target whose files cannot share a
#               translation unit); single files opt out with SKIP_UNITY_BUILD_INCLUSION.
#   NO_PCH      no precompiled header (a target that does not use Qt).
#
# The cost of a line is mostly the Qt headers in front of it: every target reuses one
# precompiled header instead of making its own, and unity builds put several files
# behind one copy of the headers.
include_guard(GLOBAL)
include(CheckLinkerFlag)

# CI (the CI variable set, as every CI service does) builds without debug information:
# it is most of what the compiler and the linker write, and nobody reads it there.
# Developers keep it.
set(_brimtek_ci "$ENV{CI}")
if(_brimtek_ci)
  set(_brimtek_debug_info_default OFF)
else()
  set(_brimtek_debug_info_default ON)
endif()
option(BRIMTEK_DEBUG_INFO "Compile with debug information" ${_brimtek_debug_info_default})
option(BRIMTEK_UNITY_BUILD "Combine the files of a target into a few translation units" ON)
set(BRIMTEK_UNITY_BATCH_SIZE 8 CACHE STRING "Files per unity translation unit")
if(NOT BRIMTEK_DEBUG_INFO)
  add_compile_options(-g0)
endif()
# The project's own code compiles with the common warnings on (-Wall -Wextra); Qt's and
# the other libraries' headers come in as system headers and say nothing.
add_compile_options(-Wall -Wextra)
# CI turns every compiler warning into an error, so that a new one cannot land unread;
# a developer's build only prints them.
option(BRIMTEK_WARNINGS_AS_ERRORS "Fail the build on any compiler warning" ${_brimtek_ci})
if(BRIMTEK_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()

# One fast linker; without it the compiler's default linker does the work.
set(BRIMTEK_LINKER lld CACHE STRING "Linker passed as -fuse-ld= (lld, mold, gold; empty: the default)")
if(BRIMTEK_LINKER)
  string(MAKE_C_IDENTIFIER "BRIMTEK_HAS_LINKER_${BRIMTEK_LINKER}" _brimtek_linker_check)
  check_linker_flag(CXX "-fuse-ld=${BRIMTEK_LINKER}" ${_brimtek_linker_check})
  if(${_brimtek_linker_check})
    add_link_options("-fuse-ld=${BRIMTEK_LINKER}")
  else()
    message(STATUS "Linker ${BRIMTEK_LINKER} not usable: linking with the compiler's default")
  endif()
endif()

# ccache can serve files compiled against a precompiled header only when it may ignore
# the header's timestamps and __DATE__/__TIME__.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(BRIMTEK_ENV_PROGRAM env REQUIRED)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${BRIMTEK_ENV_PROGRAM}
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      ${CCACHE_PROGRAM})
endif()

# The shared precompiled headers live in targets of their own that compile one empty
# file, linked against exactly the Qt modules of their users: GCC takes a precompiled
# header only when the macros it was made with match.
set(_brimtek_pch_source ${CMAKE_BINARY_DIR}/brimtek_pch.cpp)
if(NOT EXISTS ${_brimtek_pch_source})
  file(WRITE ${_brimtek_pch_source} "// Compiles the shared precompiled header.\n")
endif()

function(_brimtek_pch_target kind)
  set(pch brimtek_pch_${kind})
  if(TARGET ${pch})
    return()
  endif()
  add_library(${pch} STATIC ${_brimtek_pch_source})
  set_target_properties(${pch} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  if(kind STREQUAL "widgetless")
    target_link_libraries(${pch} PUBLIC Qt6::Core Qt6::Sql)
    target_precompile_headers(${pch} PRIVATE <QtCore> <QtSql>)
  else()
    target_link_libraries(${pch} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport Qt6::Network)
    target_precompile_headers(${pch} PRIVATE <QtCore> <QtGui> <QtWidgets> <QtSql> <QtPrintSupport>)
  endif()
endfunction()

function(brimtek_target target)
  cmake_parse_arguments(B "WIDGETLESS;NO_UNITY;NO_PCH" "" "" ${ARGN})
  if(NOT B_NO_PCH)
    if(B_WIDGETLESS)
      set(kind widgetless)
    else()
      set(kind gui)
    endif()
    _brimtek_pch_target(${kind})
    target_precompile_headers(${target} REUSE_FROM brimtek_pch_${kind})
  endif()
  if(BRIMTEK_UNITY_BUILD AND NOT B_NO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${BRIMTEK_UNITY_BATCH_SIZE})
  endif()
endfunction()
