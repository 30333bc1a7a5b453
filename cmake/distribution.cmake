# The setup program's distribution folder and the Debian package.
#
# Both programs carry a version stamp that the setup program reads to keep
# a newer installed copy.
set(QV_STAMP ${CMAKE_CURRENT_BINARY_DIR}/file_version_stamp.cpp)
file(CONFIGURE OUTPUT ${QV_STAMP} CONTENT
  "// Read by the setup program: an installed copy newer than this one stays.\n[[gnu::used]] static const char kFileVersionStamp[] = \"QUORVANT_FILE_VERSION=@PROJECT_VERSION@\";\n"
  @ONLY)
target_sources(quorvant PRIVATE ${QV_STAMP})
target_sources(quorset PRIVATE ${QV_STAMP} ${CMAKE_CURRENT_SOURCE_DIR}/setup/setup.qrc)

# build/distribution: quorset, the first-stage script "setup" and the six
# compressed files; build/package-data: the data files expanded, for the package.
set(QV_DIST_DIR ${CMAKE_CURRENT_BINARY_DIR}/distribution)
set(QV_PACKAGE_DATA ${CMAKE_CURRENT_BINARY_DIR}/package-data)
set(QV_DIST_STAMP ${CMAKE_CURRENT_BINARY_DIR}/distribution.stamp)
add_custom_command(OUTPUT ${QV_DIST_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${QV_DIST_DIR} ${QV_PACKAGE_DATA}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QV_DIST_DIR}/stripped
  COMMAND ${CMAKE_STRIP} -o ${QV_DIST_DIR}/stripped/quorvant $<TARGET_FILE:quorvant>
  COMMAND ${CMAKE_STRIP} -o ${QV_DIST_DIR}/stripped/quorvant-solver.so $<TARGET_FILE:quorvant_solver>
  COMMAND ${CMAKE_STRIP} -o ${QV_DIST_DIR}/quorset $<TARGET_FILE:quorset>
  COMMAND $<TARGET_FILE:make_distribution> ${QV_DIST_DIR} ${QV_PACKAGE_DATA} ${QV_DIST_DIR}/stripped/quorvant
          ${CMAKE_CURRENT_SOURCE_DIR}/data/quorvant.hlp ${QV_DIST_DIR}/stripped/quorvant-solver.so
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${QV_DIST_DIR}/stripped
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/packaging/setup ${QV_DIST_DIR}/setup
  COMMAND ${CMAKE_COMMAND} -E touch ${QV_DIST_STAMP}
  DEPENDS quorvant quorvant_solver quorset make_distribution ${CMAKE_CURRENT_SOURCE_DIR}/data/quorvant.hlp
          ${CMAKE_CURRENT_SOURCE_DIR}/packaging/setup
  COMMENT "Making the distribution folder"
  VERBATIM)
add_custom_target(distribution ALL DEPENDS ${QV_DIST_STAMP})

# The Debian package: the programs in /usr/lib/quorvant, the launcher as
# /usr/bin/quorvant, the data files a user's data folder starts from in
# /usr/share/quorvant, the desktop entry and the icon.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CMAKE_INSTALL_MESSAGE NEVER)
install(TARGETS quorvant quorset RUNTIME DESTINATION lib/quorvant)
install(TARGETS quorvant_solver LIBRARY DESTINATION lib/quorvant)
install(PROGRAMS packaging/quorvant-launcher DESTINATION bin RENAME quorvant)
install(FILES data/quorvant.hlp ${QV_PACKAGE_DATA}/quorvant.cfg ${QV_PACKAGE_DATA}/quorvant.dat
              ${QV_PACKAGE_DATA}/quorvant.ini
        DESTINATION share/quorvant)
install(FILES packaging/quorvant.desktop DESTINATION share/applications)
install(FILES resources/icons/quorvant.svg DESTINATION share/icons/hicolor/scalable/apps)
configure_file(packaging/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
set(QV_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
set(QV_MANPAGE ${CMAKE_CURRENT_BINARY_DIR}/quorvant.1.gz)
add_custom_command(OUTPUT ${QV_CHANGELOG} ${QV_MANPAGE}
  COMMAND gzip -9nc ${CMAKE_CURRENT_BINARY_DIR}/changelog > ${QV_CHANGELOG}
  COMMAND gzip -9nc ${CMAKE_CURRENT_SOURCE_DIR}/packaging/quorvant.1 > ${QV_MANPAGE}
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog ${CMAKE_CURRENT_SOURCE_DIR}/packaging/quorvant.1)
install(FILES packaging/copyright ${QV_CHANGELOG} DESTINATION share/doc/quorvant)
install(FILES ${QV_MANPAGE} DESTINATION share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvant)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quorvant developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "weekly staff scheduling for a small business")
set(CPACK_PACKAGE_DESCRIPTION
  "Quorvant plans a small business's weekly staff schedule: employees,\ndepartments and budgets, a week's grid of shifts with hours, pay and\ncoverage, automatic filling from availability, printouts and graphs.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quorvant developers <developers@quorvant.example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its SQLite driver as a plugin, which the libraries' dependencies
# do not name; the scheduler draws its SVGs through Qt's SVG plugins alone,
# and loads the workbook library at the first payroll workbook.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6svg6, libxlsxwriter4")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# cpack runs inside the build, where it must not start a build of its own:
# the install rules fill a staging folder first, and cpack packs that.
set(QV_STAGING ${CMAKE_CURRENT_BINARY_DIR}/package-staging)
set(CPACK_INSTALL_CMAKE_PROJECTS "")
set(CPACK_INSTALLED_DIRECTORIES "${QV_STAGING};.")
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_CURRENT_BINARY_DIR}/package)
include(CPack)

set(QV_DEB_STAMP ${CMAKE_CURRENT_BINARY_DIR}/package.stamp)
add_custom_command(OUTPUT ${QV_DEB_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${QV_STAGING}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_CURRENT_BINARY_DIR} --prefix ${QV_STAGING}/usr --strip
  COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${CMAKE_CURRENT_BINARY_DIR}/CPackConfig.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${QV_DEB_STAMP}
  DEPENDS quorvant quorvant_solver quorset distribution ${QV_CHANGELOG} ${QV_MANPAGE} packaging/quorvant-launcher packaging/quorvant.desktop
          packaging/copyright resources/icons/quorvant.svg data/quorvant.hlp
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
  COMMENT "Making the Debian package"
  VERBATIM)
add_custom_target(deb_package ALL DEPENDS ${QV_DEB_STAMP})
