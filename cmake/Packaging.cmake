# Debian package of the installed tree: `cpack -G DEB` in the build folder.
# Its run-time dependencies are read off the program's shared libraries by
# dpkg-shlibdeps (package dpkg-dev), so they follow the system's Qt.
set(CPACK_PACKAGE_NAME vornisk)
set(CPACK_PACKAGE_VENDOR "Vornisk")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Vornisk maintainers <maintainers@vornisk.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lathe adjustment by an etalon: calculator and diagram")
set(CPACK_PACKAGE_DESCRIPTION
    "Vornisk helps a process engineer set up a lathe to turn one diameter by
means of a reference part, the etalon. From the drawing limits, the surface
kind and the measured diameters of two series of trial parts it computes the
tolerances, the etalon sizes, the adjustment size, the correction and the
adjustment error, and draws every size to scale over a sketch of the
workpiece. The program is in Ukrainian.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window layouts are fixed in pixels and measured with Liberation Sans,
# which the program substitutes for the classic face it names: another face
# clips the results. Qt's own dialogs and menus speak Ukrainian through Qt's
# catalogue. dpkg-shlibdeps adds the libraries to this list.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, qt6-translations-l10n")
# Without it a Wayland session runs the program through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
# The folders CPack makes for the package, whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

include(CPack)
