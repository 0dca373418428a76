# Installation and the Debian package: the window program, the command line,
# the shipped support files, a desktop entry and the icon.
include(GNUInstallDirs)

set(ECUTOOL_SHIPPED_DIR ${CMAKE_INSTALL_DATADIR}/ecutool/system)
# The programs find their shipped files relative to their own folder, so an
# installation works from any prefix.
file(RELATIVE_PATH ecutool_shipped_from_bin
     ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${ECUTOOL_SHIPPED_DIR})
foreach(program ecutool ecutool-cli)
  target_compile_definitions(${program} PRIVATE
    ECUTOOL_INSTALLED_SHIPPED_FILES="${ecutool_shipped_from_bin}")
endforeach()

install(TARGETS ecutool ecutool-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/system/ DESTINATION ${ECUTOOL_SHIPPED_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/ecutool.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/ecutool.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ecutool)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Service tool for a sequential LPG/CNG gas-injection ECU")
set(CPACK_PACKAGE_CONTACT "ecutool maintainers <ecutool@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_STRIP_FILES ON)
# The libraries the programs link, with their versions, come from
# dpkg-shlibdeps where it is installed; the window also needs Qt's platform
# plugins, which nothing links, and the job report its font.
find_program(ECUTOOL_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ECUTOOL_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libqt6core6, libqt6gui6, libqt6widgets6, libqt6serialport6, qt6-qpa-plugins, fonts-dejavu-core")
endif()
include(CPack)

# The installed command line starts from a fresh prefix.
if(ECUTOOL_BUILD_TESTS)
  add_test(NAME installed_cli_version
           COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
                   -DPREFIX=${PROJECT_BINARY_DIR}/install-test
                   -P ${PROJECT_SOURCE_DIR}/cmake/install_test.cmake)
endif()
