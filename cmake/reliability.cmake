# Builds for finding memory and undefined-behaviour faults; both off in the normal build.
option(ECUTOOL_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ECUTOOL_FUZZ "Build the libFuzzer targets in fuzz/ (clang only)" OFF)

if(ECUTOOL_SANITIZE OR ECUTOOL_FUZZ)
  # An undefined-behaviour report stops the program, so a test or a fuzz run fails on it.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(ECUTOOL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ECUTOOL_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
