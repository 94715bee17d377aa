# Fails when a source outside the kernel and its tests includes a header of kernel/engine/: the
# engine's machinery is private, everything above the kernel uses the public headers only.
# Run as: cmake -DROOT=<source dir> -P CheckEngineIncludes.cmake
if(NOT ROOT)
  message(FATAL_ERROR "ROOT (the source directory) is not set")
endif()
file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${ROOT}
     ${ROOT}/*.h ${ROOT}/*.hpp ${ROOT}/*.cpp ${ROOT}/*.cc ${ROOT}/*.cxx)
set(offenders "")
set(checked 0)
foreach(source IN LISTS sources)
  if(source MATCHES "^(kernel|tests/kernel|build[^/]*|\\.[^/]*)/")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*/)?engine/")
  foreach(line IN LISTS lines)
    if(line MATCHES "kernel/engine/|^[ \t]*#[ \t]*include[ \t]*[\"<]engine/")
      string(STRIP "${line}" line)
      list(APPEND offenders "${source}: ${line}")
    endif()
  endforeach()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/../IncludeCheckReport.cmake)
report_include_check(${checked} "${offenders}" "kernel engine headers included outside the kernel"
                     "sources outside the kernel include no kernel engine header")
