# Plants each kind of bad include in a scratch tree and expects the floor
# check to name it; the same tree without the bad include must pass.
# Run as: cmake -DCHECK=<check_floors.cmake> -DSCRATCH=<folder> -P check_floors_test.cmake
cmake_minimum_required(VERSION 3.20)

# A small tree with a header in each folder that the cases reach.
function(plant_clean_tree root)
  file(REMOVE_RECURSE "${root}")
  foreach(header platform/core/port.h platform/sim/sim_port.h ecusim/ecu.h common/numbers.h
                 lang/words.h config/block.h link/link.h live/cycle.h tools/update.h
                 pages/data_page.h root/tool.h ui/window.h cli/command.h simulate/line.h)
    file(WRITE "${root}/src/${header}" "#pragma once\n")
  endforeach()
  # Allowed: down a floor, one way within a floor, the simulator from the
  # windows, the command line and the composition root, system headers.
  file(WRITE "${root}/src/link/link.cpp"
    "#include \"link/link.h\"\n#include \"common/numbers.h\"\n#include <vector>\n")
  file(WRITE "${root}/src/tools/update.cpp" "#include \"live/cycle.h\"\n#include \"link/link.h\"\n")
  file(WRITE "${root}/src/ui/window.cpp" "#include \"ecusim/ecu.h\"\n#include \"cli/command.h\"\n")
  file(WRITE "${root}/src/root/tool.cpp" "#include \"platform/sim/sim_port.h\"\n")
  file(WRITE "${root}/src/ecusim/ecu.cpp" "#include \"ecu.h\"\n#include \"platform/core/port.h\"\n")
endfunction()

function(run_check root out_result out_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${root} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_VARIABLE text)
  set(${out_result} "${result}" PARENT_SCOPE)
  set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

set(root "${SCRATCH}/tree")
plant_clean_tree("${root}")
run_check("${root}" result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The clean tree failed the check:\n${text}")
endif()

# file | what it holds | a word the check's message must contain
set(cases
  "link/bad.cpp|#include \"pages/data_page.h\"|link/bad.cpp includes pages/data_page.h"
  "link/bad.cpp|#include \"../pages/data_page.h\"|link/bad.cpp includes pages/data_page.h"
  "link/bad.cpp|#include <pages/data_page.h>|link/bad.cpp includes pages/data_page.h"
  "link/bad.cpp|#include \"link/../pages/data_page.h\"|link/bad.cpp includes pages/data_page.h"
  "link/bad.cpp|   #include \"pages/data_page.h\"|link/bad.cpp includes pages/data_page.h"
  "link/bad.cpp|#  include\t\"pages/data_page.h\"|link/bad.cpp includes pages/data_page.h"
  "link/sub/bad.h|#include \"../../pages/data_page.h\"|link/sub/bad.h includes pages/data_page.h"
  "live/bad.cpp|#include \"ecusim/ecu.h\"|live/bad.cpp includes ecusim/ecu.h"
  "link/bad.cpp|#include <platform/sim/sim_port.h>|link/bad.cpp includes platform/sim/sim_port.h"
  "pages/bad.cpp|#include \"../ecusim/ecu.h\"|pages/bad.cpp includes ecusim/ecu.h"
  "ecusim/bad.cpp|#include \"common/numbers.h\"|ecusim/bad.cpp includes common/numbers.h"
  "live/bad.h|#include \"tools/update.h\"|circle"
  "config/bad.h|#include \"../../tests/helper.h\"|outside src"
  "link/bad.cpp|#include LINK_HEADER|macro"
  "stray/bad.cpp|#include <vector>|folder has no floor")

set(failures "")
foreach(entry ${cases})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 file)
  list(GET parts 1 content)
  list(GET parts 2 expected)
  string(REPLACE "\\t" "\t" content "${content}")
  plant_clean_tree("${root}")
  file(WRITE "${root}/tests/helper.h" "#pragma once\n")
  file(WRITE "${root}/src/${file}" "${content}\n")
  run_check("${root}" result text)
  if(result EQUAL 0)
    list(APPEND failures "passed: ${file} holding ${content}")
  else()
    string(FIND "${text}" "${expected}" at)
    if(at EQUAL -1)
      list(APPEND failures "${file} holding ${content}: no \"${expected}\" in:\n${text}")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "The floor check let bad includes through:\n${text}")
endif()
