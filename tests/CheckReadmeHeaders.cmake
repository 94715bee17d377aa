# Fails when a folder's README does not name one of its headers: every header of a source folder,
# and of its subfolders that have no README of their own, is named by its README (the header's
# name without ".h", as a whole word), so a newcomer finds each concept from the folder's map.
# Run as: cmake -DROOT=<source dir> -P CheckReadmeHeaders.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "ROOT (the source directory) is not set")
endif()

# The folders of the program's sources (the layers of CheckLayers.cmake).
set(source_folders kernel model modeler cncconfig cnc shapes drafting tools exchange platform app dialogs main)

set(missing "")
set(checked 0)
foreach(top IN LISTS source_folders)
  file(GLOB_RECURSE headers LIST_DIRECTORIES false RELATIVE ${ROOT} ${ROOT}/${top}/*.h)
  foreach(header IN LISTS headers)
    # The README of the nearest folder that has one, the header's own folder first.
    get_filename_component(folder ${header} DIRECTORY)
    while(NOT EXISTS ${ROOT}/${folder}/README.md AND NOT folder STREQUAL top AND NOT folder STREQUAL "")
      get_filename_component(folder ${folder} DIRECTORY)
    endwhile()
    if(NOT EXISTS ${ROOT}/${folder}/README.md)
      list(APPEND missing "${header}: no README above it")
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    get_filename_component(name ${header} NAME_WE)
    file(READ ${ROOT}/${folder}/README.md readme)
    if(NOT readme MATCHES "(^|[^A-Za-z0-9_])${name}([^A-Za-z0-9_]|$)")
      list(APPEND missing "${header}: not named in ${folder}/README.md")
    endif()
  endforeach()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/IncludeCheckReport.cmake)
report_include_check(${checked} "${missing}" "headers the READMEs do not name"
                     "headers, each named in its folder's README")
