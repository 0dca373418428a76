# Fails when a file includes a header from a folder on a higher floor.
# Run as: cmake -DSOURCE_DIR=<repo> -P check_floors.cmake
# Folders on one floor may include each other; tests and benchmarks are not checked.
set(floors
  "platform/core=0" "platform/sim=0" "ecusim=1"
  "common=1" "form=2" "lang=3" "config=3" "calibration=3"
  "link=4" "live=5" "tools=5" "app=5" "pages=6" "root=7"
  "platform/qt=0" "simulate=8" "ui=8" "cli=8" "print=8")

function(floor_of path out)
  set(result "")
  foreach(entry ${floors})
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 folder)
    list(GET pair 1 rank)
    if(path MATCHES "^${folder}/")
      set(result ${rank})
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
set(violations "")
foreach(source ${sources})
  floor_of("${source}" own)
  if(own STREQUAL "")
    list(APPEND violations "${source}: folder has no floor")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/src/${source} lines REGEX "^#include \"")
  foreach(line ${lines})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    floor_of("${header}" target)
    if(target STREQUAL "")
      continue()
    endif()
    # The simulator stands for the ECU: it reaches nothing of the tool.
    if(source MATCHES "^ecusim/" AND NOT header MATCHES "^(ecusim|platform/core)/")
      list(APPEND violations "${source} includes ${header}")
    elseif(target GREATER own)
      list(APPEND violations "${source} includes ${header}")
    endif()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Includes that run upward:\n  ${text}")
endif()
