# Fails when an include breaks the floors of src:
#  - a file includes a header of a folder on a higher floor;
#  - behaviour code includes the ECU simulator or the simulated platform (only
#    the windows, the command line, the simulated ECU behind a pseudo-terminal
#    and the composition root may; the simulator itself reaches nothing of the
#    tool but the platform interfaces);
#  - folders of one floor include each other in a circle;
#  - a file under src includes one of the project's files outside src, or
#    includes through a macro, which cannot be checked.
# Every include form counts ("..." or <...>, indented, "# include", with ..),
# resolved as the compiler does: a quoted name first beside the including
# file, then in the include folders. Tests and benchmarks are not checked.
# Run as: cmake -DSOURCE_DIR=<repo> -P check_floors.cmake
cmake_minimum_required(VERSION 3.20)

set(floors
  "platform/core=0" "platform/sim=0" "platform/qt=0" "ecusim=1"
  "common=1" "form=2" "lang=3" "config=3" "calibration=3"
  "link=4" "live=5" "tools=5" "app=5" "pages=6" "root=7"
  "simulate=8" "ui=8" "cli=8" "print=8")
# Folders whose files may include the simulator and the simulated platform.
set(simulator_users ui cli simulate root ecusim platform/sim)
set(simulator_folders ecusim platform/sim)

file(REAL_PATH "${SOURCE_DIR}" repo)
set(src "${repo}/src")
# The include folders the build gives the code under src.
set(include_dirs "${src}")

# The floor folder of a path relative to src, and its floor number; both
# empty when no floor holds it.
function(floor_of path out_folder out_rank)
  set(folder "")
  set(rank "")
  foreach(entry ${floors})
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 name)
    if(path MATCHES "^${name}/")
      set(folder ${name})
      list(GET pair 1 rank)
    endif()
  endforeach()
  set(${out_folder} "${folder}" PARENT_SCOPE)
  set(${out_rank} "${rank}" PARENT_SCOPE)
endfunction()

# The file an include names, as a real path; empty when it is not a file here
# (a system or library header).
function(resolve including_dir form name out)
  set(candidates)
  if(form STREQUAL "\"")
    list(APPEND candidates "${including_dir}/${name}")
  endif()
  foreach(dir ${include_dirs})
    list(APPEND candidates "${dir}/${name}")
  endforeach()
  foreach(candidate ${candidates})
    # EXISTS asks the file system, which resolves "x/.." only where x is a folder.
    if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
      file(REAL_PATH "${candidate}" found)
      set(${out} "${found}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${src} ${src}/*.h ${src}/*.hpp ${src}/*.cpp ${src}/*.cc)
set(violations "")
set(folders_seen "")
foreach(source ${sources})
  floor_of("${source}" own_folder own)
  if(own STREQUAL "")
    list(APPEND violations "${source}: folder has no floor")
    continue()
  endif()
  get_filename_component(source_dir "${src}/${source}" DIRECTORY)
  file(STRINGS "${src}/${source}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(NOT line MATCHES "^[ \t]*#[ \t]*include(_next)?[ \t]*([<\"])([^>\"]+)[>\"]")
      list(APPEND violations "${source}: an include through a macro cannot be checked")
      continue()
    endif()
    set(form "${CMAKE_MATCH_2}")
    set(name "${CMAKE_MATCH_3}")
    resolve("${source_dir}" "${form}" "${name}" file)
    if(file STREQUAL "")
      continue()
    endif()
    string(FIND "${file}" "${src}/" at_src)
    if(NOT at_src EQUAL 0)
      string(FIND "${file}" "${repo}/" in_repo)
      if(in_repo EQUAL 0)
        list(APPEND violations "${source} includes ${name}, which is outside src")
      endif()
      continue()
    endif()
    file(RELATIVE_PATH header "${src}" "${file}")
    floor_of("${header}" target_folder target)
    if(target STREQUAL "")
      continue()
    endif()
    if(own_folder STREQUAL "ecusim" AND NOT target_folder MATCHES "^(ecusim|platform/core)$")
      list(APPEND violations "${source} includes ${header}: the simulator reaches nothing of the tool")
    elseif(target GREATER own)
      list(APPEND violations "${source} includes ${header}, a floor above")
    elseif(target_folder IN_LIST simulator_folders AND NOT own_folder IN_LIST simulator_users)
      list(APPEND violations "${source} includes ${header}: behaviour code runs without the simulator")
    elseif(target EQUAL own AND NOT target_folder STREQUAL own_folder)
      # An include between folders of one floor: kept to look for circles.
      string(REPLACE "/" "_" key "${own_folder}")
      list(APPEND uses_${key} ${target_folder})
      list(APPEND folders_seen ${own_folder})
    endif()
  endforeach()
endforeach()

# Folders of one floor may use each other one way only: a folder that reaches
# itself through the others is part of a circle.
list(REMOVE_DUPLICATES folders_seen)
foreach(start ${folders_seen})
  string(REPLACE "/" "_" key "${start}")
  set(reached ${uses_${key}})
  set(queue ${reached})
  while(queue)
    list(POP_FRONT queue next)
    string(REPLACE "/" "_" next_key "${next}")
    foreach(used ${uses_${next_key}})
      if(NOT used IN_LIST reached)
        list(APPEND reached ${used})
        list(APPEND queue ${used})
      endif()
    endforeach()
  endwhile()
  if(start IN_LIST reached)
    list(REMOVE_ITEM reached ${start})
    list(JOIN reached ", " others)
    list(APPEND violations "src/${start} is in a circle of includes through ${others}")
  endif()
endforeach()

if(violations)
  list(REMOVE_DUPLICATES violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Includes that break the floors:\n  ${text}")
endif()
