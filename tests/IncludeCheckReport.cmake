# The ending the source checks share: fails with every offending line under `failure`,
# or when nothing was read at all (a wrong ROOT must not pass), else says what was checked.
function(report_include_check checked offenders failure success)
  if(checked EQUAL 0)
    message(FATAL_ERROR "no sources found under ${ROOT}")
  endif()
  if(offenders)
    list(JOIN offenders "\n  " text)
    message(FATAL_ERROR "${failure}:\n  ${text}")
  endif()
  message(STATUS "${checked} ${success}")
endfunction()
