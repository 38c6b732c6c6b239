# The Windows packages (cpack in the Windows build folder): an installer made with NSIS and a
# portable zip, both of the game's folder as its install rules lay it out.
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Zembrik)
set(CPACK_PACKAGE_VENDOR "The Zembrik developers")
set(CPACK_PACKAGE_VERSION ${ZEMBRIK_DISPLAY_VERSION})
# Named here for the tests too: CPack leaves its own variable naming the source package.
set(ZEMBRIK_WINDOWS_PACKAGE_NAME zembrik-${ZEMBRIK_DISPLAY_VERSION}-win64)
set(CPACK_PACKAGE_FILE_NAME ${ZEMBRIK_WINDOWS_PACKAGE_NAME})
set(CPACK_PACKAGE_INSTALL_DIRECTORY Zembrik)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Zembrik)
# One package of everything installed: the game (the comments browser is not built for Windows
# with MinGW-w64).
set(CPACK_MONOLITHIC_INSTALL ON)
set(CPACK_STRIP_FILES ON)

set(CPACK_NSIS_DISPLAY_NAME Zembrik)
set(CPACK_NSIS_PACKAGE_NAME "Zembrik ${ZEMBRIK_DISPLAY_VERSION}")
set(CPACK_NSIS_INSTALLED_ICON_NAME zembrik.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_BINARY_DIR}/resources/1.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_BINARY_DIR}/resources/1.ico)
set(CPACK_NSIS_URL_INFO_ABOUT https://zembrik.org/)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# What our own installer script (cmake/nsis) needs beyond CPack's own settings.
set(CPACK_ZEMBRIK_FILE_VERSION ${PROJECT_VERSION})
set(CPACK_ZEMBRIK_COPYRIGHT "Copyright (c) 2026 The Zembrik developers")
# Where the game keeps its data: the folder named after the program (QStandardPaths).
set(CPACK_ZEMBRIK_DATA_FOLDER zembrik)
set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake/nsis)

# The licence travels with every copy.
install(FILES LICENSE DESTINATION ${ZEMBRIK_INSTALL_GAMESDIR} RENAME LICENSE.txt COMPONENT game)

# The zip's members take the sources' date, as the Debian packages' do.
configure_file(cmake/cpack-project-config.cmake.in
    ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake @ONLY NO_SOURCE_PERMISSIONS)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/windows-package-order.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/windows-package-order.cmake)
include(CPack)
