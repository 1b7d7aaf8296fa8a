# Installing and packaging: `cmake --install build` (prefix /usr/local unless
# --prefix says otherwise; DESTDIR honoured) puts the two programs, their man
# pages, the README and the example job as documentation, the desktop entry
# with its icon and the job file's type in place; `cpack -G DEB` in the build
# folder packages the same under /usr, its dependencies found by shlibdeps
# and, for the libraries loaded at run time, named below.
include(GNUInstallDirs)

# The man pages are written in scdoc (Debian's scdoc) and turned into roff
# here; they are installed compressed, as Debian keeps man pages.
find_program(SCDOC scdoc REQUIRED)
find_program(GZIP gzip REQUIRED)
set(OGIVE_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(OGIVE_MAN_PAGES "")
foreach(page ogive ogive-script)
  set(source ${CMAKE_SOURCE_DIR}/docs/man/${page}.1.scd)
  add_custom_command(
    OUTPUT ${OGIVE_MAN_DIR}/${page}.1 ${OGIVE_MAN_DIR}/${page}.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${OGIVE_MAN_DIR}
    COMMAND ${SCDOC} < ${source} > ${OGIVE_MAN_DIR}/${page}.1
    COMMAND ${GZIP} -9nkf ${OGIVE_MAN_DIR}/${page}.1
    DEPENDS ${source}
    COMMENT "Man page ${page}(1)"
    VERBATIM)
  list(APPEND OGIVE_MAN_PAGES ${OGIVE_MAN_DIR}/${page}.1.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${OGIVE_MAN_PAGES})

# The copyright file: the program's paragraph and the built-in font's licence
# as the font's own copyright file gives it.
set(OGIVE_COPYRIGHT ${CMAKE_BINARY_DIR}/packaging/copyright)
add_custom_command(
  OUTPUT ${OGIVE_COPYRIGHT} ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${CMAKE_COMMAND} -DHEADER=${CMAKE_SOURCE_DIR}/packaging/copyright.in
          -DFONT_LICENCE=${CMAKE_SOURCE_DIR}/platform/font/LICENSE.spleen -DOUTPUT=${OGIVE_COPYRIGHT}
          -P ${CMAKE_SOURCE_DIR}/packaging/copyright.cmake
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog
  COMMAND ${GZIP} -9nf ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/copyright.in ${CMAKE_SOURCE_DIR}/packaging/copyright.cmake
          ${CMAKE_SOURCE_DIR}/platform/font/LICENSE.spleen ${CMAKE_SOURCE_DIR}/packaging/changelog
  COMMENT "Copyright file and changelog"
  VERBATIM)
add_custom_target(package_documents ALL DEPENDS ${OGIVE_COPYRIGHT} ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

install(TARGETS ogive ogive-script RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${OGIVE_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${OGIVE_COPYRIGHT} ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/examples/OGIVE.DAT DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/ogive.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/ogive.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/ogive-job.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ogive.xml)

# The Debian package. The maintainer's address is a placeholder until the
# project has one: -DOGIVE_PACKAGE_CONTACT="Name <address>" sets it.
set(OGIVE_PACKAGE_CONTACT "ogive maintainers <ogive@example.org>" CACHE STRING "Maintainer of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ogive)
set(CPACK_PACKAGE_CONTACT ${OGIVE_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pass tables and a preview for turning a tangent ogive")
# CPack puts the summary first and indents the lines that follow.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "ogive reads a lathe job (stock and ogive diameters, ogive length, the tool
and the axial step) from OGIVE.DAT and works out, pass by pass, the compound
rest setting, the diameter the pass leaves and the depth of cut. It writes
the table to OGIVE.OUT and shows a scaled preview of the stock, the ogive
and the tool at every pass. ogive --check explains how a job file is read;
ogive --sheet writes a shop sheet to print (OGIVE.PDF), with a full-size
template of the ogive on request.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries loaded at run time are not linked, so shlibdeps cannot see
# them: the window's (SDL2, Xlib: platform/host/desktop/*_calls.cpp), the
# terminal pictures' and the terminal's capabilities (libchafa, GLib,
# terminfo: platform/host/terminal/*_calls.cpp), the snapshots' and kitty
# pictures' (libpng: platform/host/shared/png_calls.cpp) and the shop sheet's (cairo, FreeType,
# libpaper: sheet/*_calls.cpp), at the versions shlibdeps asked for when they
# were linked (libpaper1's shlibs name no version). Those it finds are added
# to these. The shop sheet is set in the DejaVu fonts, loaded from their
# files; its desktop action opens the sheet with xdg-open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-2.0-0 (>= 2.0.12), libx11-6 (>= 2:1.7.0), libchafa0 (>= 1.10.0), libglib2.0-0 (>= 2.12.0), libtinfo6 (>= 6.3+20220423), libpng16-16 (>= 1.6.2-1), libcairo2 (>= 1.15.8), libfreetype6 (>= 2.2.1), libpaper1, fonts-dejavu-core")
# The decoration plugin draws the window's title bar and borders on a
# Wayland desktop that leaves them to the program (GNOME).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, libdecor-0-plugin-1-cairo")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
