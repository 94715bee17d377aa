# Fails when the program's build (scripts/run.sh) would build more than the program: a test or
# benchmark target, a target made from the sources of tests/ or bench/, or anything linking
# GoogleTest or Google Benchmark; or when its configuration looks for a package that only the
# tests or benchmarks use, which a machine set up for the program alone does not have; or when a
# compiler's warning would stop it.
# The configuration is made by run.sh itself (--configure-only), so it is exactly the one run.sh
# builds; it is read through CMake's file API and Ninja's target list.
# Run as: cmake -DROOT=<source dir> -DWORK=<empty folder to configure into> -P CheckRunBuild.cmake
cmake_minimum_required(VERSION 3.25)
foreach(variable ROOT WORK)
  if(NOT ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/.cmake/api/v1/query/codemodel-v2 "")
execute_process(COMMAND bash ${ROOT}/scripts/run.sh --configure-only ${WORK}
                RESULT_VARIABLE configured OUTPUT_VARIABLE configure_output ERROR_VARIABLE configure_output)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "scripts/run.sh --configure-only failed (${configured}):\n${configure_output}")
endif()

set(offences "")

# What a target's name, folder, sources and link line must not show.
set(test_name_pattern "(^|_)(tests?|bench|benchmark|replay|gtest|gmock)($|_)|^fuzz_")
set(test_folder_pattern "^(tests|bench)(/|$)")
set(test_library_pattern "gtest|gmock|benchmark|polyclipping|dxflib|Qt6?Test")

# The code model: every target with its folder, sources and link line.
file(GLOB index_files ${WORK}/.cmake/api/v1/reply/index-*.json)
list(LENGTH index_files index_count)
if(NOT index_count EQUAL 1)
  message(FATAL_ERROR "expected one file API index in ${WORK}, found ${index_count}")
endif()
file(READ ${index_files} index)
string(JSON codemodel_file GET "${index}" reply codemodel-v2 jsonFile)
set(reply ${WORK}/.cmake/api/v1/reply)
file(READ ${reply}/${codemodel_file} codemodel)
string(JSON configuration GET "${codemodel}" configurations 0)
string(JSON target_count LENGTH "${configuration}" targets)
set(program_found FALSE)
math(EXPR last "${target_count} - 1")
foreach(i RANGE ${last})
  string(JSON target_file GET "${configuration}" targets ${i} jsonFile)
  file(READ ${reply}/${target_file} target)
  string(JSON name GET "${target}" name)
  string(JSON type GET "${target}" type)
  string(JSON folder GET "${target}" paths source)
  if(name STREQUAL "quillmar" AND type STREQUAL "EXECUTABLE")
    set(program_found TRUE)
  endif()
  if(name MATCHES "${test_name_pattern}")
    list(APPEND offences "target ${name} (${type}) is named as a test or benchmark")
  endif()
  if(folder MATCHES "${test_folder_pattern}")
    list(APPEND offences "target ${name} is defined in ${folder}")
  endif()
  string(JSON source_count ERROR_VARIABLE no_sources LENGTH "${target}" sources)
  if(NOT no_sources AND source_count GREATER 0)
    math(EXPR last_source "${source_count} - 1")
    set(test_sources "")
    foreach(s RANGE ${last_source})
      string(JSON source GET "${target}" sources ${s} path)
      if(source MATCHES "${test_folder_pattern}")
        list(APPEND test_sources ${source})
      endif()
    endforeach()
    if(test_sources)
      list(LENGTH test_sources test_source_count)
      list(GET test_sources 0 first_test_source)
      list(APPEND offences "target ${name} compiles ${test_source_count} sources of tests/ or bench/ (${first_test_source} …)")
    endif()
  endif()
  string(JSON fragment_count ERROR_VARIABLE no_link LENGTH "${target}" link commandFragments)
  if(NOT no_link AND fragment_count GREATER 0)
    math(EXPR last_fragment "${fragment_count} - 1")
    foreach(f RANGE ${last_fragment})
      string(JSON fragment GET "${target}" link commandFragments ${f} fragment)
      if(fragment MATCHES "${test_library_pattern}")
        list(APPEND offences "target ${name} links ${fragment}")
      endif()
    endforeach()
  endif()
endforeach()
if(NOT program_found)
  list(APPEND offences "the program quillmar is not among the ${target_count} targets")
endif()

# Ninja's list of everything `all` builds: no output in the tests' or benchmarks' folders, no
# GoogleTest or Google Benchmark built from source.
execute_process(COMMAND ninja -C ${WORK} -t targets all RESULT_VARIABLE listed OUTPUT_VARIABLE outputs
                ERROR_VARIABLE list_error)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "ninja -t targets all failed in ${WORK}: ${list_error}")
endif()
# note_offending(LINES TRIM PATTERN PREFIX): notes "PREFIX item" for each of LINES whose item
# (the line less what matches TRIM) matches PATTERN.
function(note_offending lines trim pattern prefix)
  set(noted ${offences})
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "${trim}" "" item "${line}")
    if(item MATCHES "${pattern}")
      list(APPEND noted "${prefix} ${item}")
    endif()
  endforeach()
  set(offences ${noted} PARENT_SCOPE)
endfunction()

string(REPLACE "\n" ";" outputs "${outputs}")
note_offending("${outputs}" ":[^:]*$"
  "^(tests|bench)/|(^|/)(googletest|googlebenchmark|benchmark|_deps)/|gtest|gmock" "ninja builds")

# The cache: no package that only the tests or benchmarks use was looked for.
file(STRINGS ${WORK}/CMakeCache.txt cache_entries REGEX "^[A-Za-z0-9_]+:")
note_offending("${cache_entries}" ":.*"
  "^(GTest|GTEST|benchmark|POLYCLIPPING|DXFLIB|Qt6Test|QUILLMAR_XVFB|QUILLMAR_XDOTOOL|QUILLMAR_XCLIP)"
  "the configuration looked for")

# A warning stops the tests' build, not the user's.
if(NOT "QUILLMAR_WERROR:BOOL=OFF" IN_LIST cache_entries)
  list(APPEND offences "the program's build treats warnings as errors (QUILLMAR_WERROR is not OFF)")
endif()

if(offences)
  list(LENGTH offences offence_count)
  if(offence_count GREATER 40)
    list(SUBLIST offences 0 40 offences)
    list(APPEND offences "… ${offence_count} in all")
  endif()
  list(JOIN offences "\n  " text)
  message(FATAL_ERROR "The program's build holds more than the program:\n  ${text}")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "The program's build: ${target_count} targets, none of them a test or benchmark")
