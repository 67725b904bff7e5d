# The Debian package (tools/package.sh): "cpack -G DEB" in a build folder
# configured with -DTAVRO_INSTALL_DIR=lib/tavro3 writes tavro3_<version>_amd64.deb:
# the program in /usr/lib/tavro3 with its help, examples and expert
# knowledgebases, /usr/bin/tavro3, the menu entry, document type and icon under
# /usr/share (the system's triggers update the MIME and menu caches).
# Its dependencies come from the libraries the program links (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavro3)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "TAVRO- ORVA Fenwold")
set(CPACK_PACKAGE_CONTACT "TAVRO-3 maintainers <tavro3@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "forecasts what a forest stand regenerates into after a harvest")
set(CPACK_PACKAGE_DESCRIPTION
    "From a tally of the regeneration on the ground, TAVRO-3 forecasts the stems\n"
    "per acre by species that a stand grows into, using knowledgebases of how each\n"
    "species regenerates, and writes reports and keyword files for a growth simulator.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
# The install rules see the real prefix (/usr), not the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opens reports, folders and the help PDFs; without it the help shows in the program.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
# A project that adds this tree as a subproject makes its own packages.
if(PROJECT_IS_TOP_LEVEL)
  include(CPack)
endif()
