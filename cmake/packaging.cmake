# Install layout and CPack packages: a Debian package on Linux, a zip on
# Windows. The version comes from the project() call alone.
set(MAP2CSV_MAINTAINER "map2csv maintainers <maintainers@map2csv.invalid>")
set(MAP2CSV_SUMMARY "list the small global data variables of a linker map as CSV")

if(WIN32)
  install(TARGETS map2csv RUNTIME DESTINATION .)
  install(FILES README.md LICENSE.txt DESTINATION .)
else()
  install(TARGETS map2csv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # A Debian package wants the man page and the changelog compressed, and
  # a copyright file; a plain install just gets the man page.
  option(MAP2CSV_DEBIAN_LAYOUT "Install as the Debian package lays files out" OFF)
  if(MAP2CSV_DEBIAN_LAYOUT)
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/packaging)
    configure_file(packaging/changelog.in ${generated}/changelog @ONLY)
    configure_file(packaging/copyright.in ${generated}/copyright.head @ONLY)
    file(READ ${generated}/copyright.head copyright_head)
    file(READ LICENSE.txt license_text)
    file(WRITE ${generated}/copyright "${copyright_head}${license_text}")
    add_custom_command(
      OUTPUT ${generated}/map2csv.1.gz ${generated}/changelog.gz
      COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/doc/map2csv.1 > ${generated}/map2csv.1.gz
      COMMAND gzip -9nc ${generated}/changelog > ${generated}/changelog.gz
      DEPENDS doc/map2csv.1 ${generated}/changelog
      VERBATIM)
    add_custom_target(map2csv_compressed_docs ALL
                      DEPENDS ${generated}/map2csv.1.gz ${generated}/changelog.gz)
    install(FILES ${generated}/map2csv.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${generated}/copyright ${generated}/changelog.gz README.md
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/map2csv)
  else()
    install(FILES doc/map2csv.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endif()

set(CPACK_PACKAGE_NAME map2csv)
set(CPACK_PACKAGE_VENDOR "map2csv developers")
set(CPACK_PACKAGE_CONTACT "${MAP2CSV_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${MAP2CSV_SUMMARY}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_PACKAGE_FILE_NAME map2csv-${PROJECT_VERSION}-win64)
  else()
    set(CPACK_PACKAGE_FILE_NAME map2csv-${PROJECT_VERSION}-win32)
  endif()
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MAP2CSV_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "map2csv reads the linker map of a program built with the Malvet\ntoolchain and writes a CSV of its global data variables of 1, 2 or 4\nbytes whose address begins with 000, one row each, for the tools that\nwatch those variables on a running target. It works with two paths or\nas a filter and reports failures through its exit status.")
endif()
include(CPack)
