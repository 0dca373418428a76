# Installs the build into PREFIX and runs the installed command line's
# --version, then a probe of the simulated ECU, which must copy the shipped
# files from the prefix into a fresh system folder.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install into ${PREFIX} failed")
endif()
foreach(file bin/ecutool bin/ecutool-cli share/applications/ecutool.desktop
             share/icons/hicolor/scalable/apps/ecutool.svg share/ecutool/system/English.lng)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "${file} is not installed")
  endif()
endforeach()

execute_process(COMMAND ${PREFIX}/bin/ecutool-cli --version
                RESULT_VARIABLE started OUTPUT_VARIABLE version)
if(NOT started EQUAL 0 OR NOT version MATCHES "^ecutool-cli [0-9]")
  message(FATAL_ERROR "the installed ecutool-cli --version gave ${started}: ${version}")
endif()

set(home ${PREFIX}/home)
execute_process(COMMAND ${CMAKE_COMMAND} -E env ECUTOOL_SYSTEM_FILES=${home}/system
                        ECUTOOL_USER_FILES=${home}/user ECUTOOL_SCRATCH=${home}/scratch
                        ${PREFIX}/bin/ecutool-cli --simulate probe
                RESULT_VARIABLE probed OUTPUT_VARIABLE found ERROR_VARIABLE said)
if(NOT probed EQUAL 0 OR NOT EXISTS ${home}/system/English.lng)
  message(FATAL_ERROR "the installed ecutool-cli --simulate probe gave ${probed}: ${found}${said}")
endif()
file(REMOVE_RECURSE ${PREFIX})
