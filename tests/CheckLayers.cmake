# Fails when a source or header includes a header of a higher layer. The libraries' link lines
# catch a call upwards, but not a header that is only included (an inline function, a type, a
# constant): this check reads the include lines themselves.
#
# The layers, lowest first: kernel, model, modeler, cncconfig, cnc, shapes, drafting, then
# tools and exchange side by side, then the application layer: platform (over Qt, below app,
# using no model library), app above all of them, the dialogs above it and the program's entry
# point (main) on top. Qt's headers are included by the application layer only: a model library
# or its tests that include one are offenders too. A folder's tests (tests/<folder>/) may include
# what the folder may include, the tests of those folders and the shared helpers of tests/support/; the shared
# helpers themselves reach no further than the object model.
# Run as: cmake -DROOT=<source dir> -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "ROOT (the source directory) is not set")
endif()

set(layers kernel model modeler cncconfig cnc shapes drafting tools exchange platform app dialogs main)
set(below_kernel "")
set(below_model kernel)
set(below_modeler kernel model)
set(below_cncconfig kernel model modeler)
set(below_cnc kernel model modeler cncconfig)
set(below_shapes kernel model modeler cncconfig cnc)
set(below_drafting kernel model modeler cncconfig cnc shapes)
set(below_tools kernel model modeler cncconfig cnc shapes drafting)
set(below_exchange kernel model modeler cncconfig cnc shapes drafting)
set(below_platform "")
set(below_app kernel model modeler cncconfig cnc shapes drafting tools exchange platform)
set(below_dialogs kernel model modeler cncconfig cnc shapes drafting tools exchange platform app)
set(below_main kernel model modeler cncconfig cnc shapes drafting tools exchange platform app dialogs)

# The folders (library folders and "tests/..." folders) that files of `folder` may include.
function(allowed_folders folder out)
  if(folder STREQUAL "tests/support")
    set(result kernel model tests/support)
  elseif(folder MATCHES "^tests/(.*)$")
    set(layer ${CMAKE_MATCH_1})
    set(result ${layer} ${below_${layer}} tests/support tests/${layer})
    foreach(lower IN LISTS below_${layer})
      list(APPEND result tests/${lower})
    endforeach()
  else()
    set(result ${folder} ${below_${folder}})
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

set(scanned "")
foreach(layer IN LISTS layers)
  list(APPEND scanned ${layer} tests/${layer})
endforeach()
list(APPEND scanned tests/support)

# The folders whose files may include Qt's headers.
set(qt_folders platform app dialogs main tests/platform tests/app tests/dialogs)

set(offenders "")
set(checked 0)
foreach(folder IN LISTS scanned)
  if(NOT IS_DIRECTORY ${ROOT}/${folder})
    continue()
  endif()
  allowed_folders(${folder} allowed)
  file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${ROOT}
       ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.hpp ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.cc
       ${ROOT}/${folder}/*.cxx)
  foreach(source IN LISTS sources)
    math(EXPR checked "${checked} + 1")
    if(NOT folder IN_LIST qt_folders)
      file(STRINGS ${ROOT}/${source} qt_lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]Qt?[A-Z][A-Za-z]*(/[^\">]*)?[\">]")
      foreach(line IN LISTS qt_lines)
        string(STRIP "${line}" line)
        list(APPEND offenders "${source}: ${line} (Qt outside the application layer)")
      endforeach()
    endif()
    file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*/")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">/]+)/([^\">/]+/)?")
        continue()
      endif()
      set(target ${CMAKE_MATCH_1})
      if(target STREQUAL "tests")
        string(REGEX REPLACE "/$" "" sub "${CMAKE_MATCH_2}")
        set(target tests/${sub})
      elseif(NOT target IN_LIST layers)
        continue() # a system or third-party header
      endif()
      if(NOT target IN_LIST allowed)
        string(STRIP "${line}" line)
        list(APPEND offenders "${source}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/IncludeCheckReport.cmake)
report_include_check(${checked} "${offenders}" "headers of a higher layer included"
                     "sources include no header of a higher layer")
