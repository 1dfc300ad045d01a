# Fails when a folder of the source tree is not named on docs/architecture.md, the page
# that tells a new engineer what each folder owns. A folder counts as named when the page
# holds its last name followed by a slash (`stock/`), and so every folder above it.
#   cmake -DSOURCE_DIR=<project folder> -P CheckArchitecturePage.cmake
cmake_minimum_required(VERSION 3.25)
file(READ "${SOURCE_DIR}/docs/architecture.md" page)
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
set(missing "")
foreach(entry IN LISTS entries)
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${entry}")
    continue()
  endif()
  # Build folders, version control and other hidden folders are no part of the tree;
  # the CI job's folder is.
  string(REGEX MATCH "^[^/]+" top "${entry}")
  if(top MATCHES "^build" OR (top MATCHES "^\\." AND NOT top STREQUAL ".ci") OR EXISTS "${SOURCE_DIR}/${top}/CMakeCache.txt")
    continue()
  endif()
  get_filename_component(name "${entry}" NAME)
  string(FIND "${page}" "${name}/" at)
  if(at EQUAL -1)
    list(APPEND missing "${entry}")
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " text)
  message(FATAL_ERROR "docs/architecture.md does not name these folders:\n  ${text}")
endif()
