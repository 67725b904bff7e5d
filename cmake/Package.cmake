# The Debian package (tools/package.sh): "cpack -G DEB" in a build folder
# configured with -DTAVRO_INSTALL_DIR=lib/tavro3 -DTAVRO_PACKAGE_DOCS=ON writes
# tavro3_<version>_amd64.deb: the program in /usr/lib/tavro3 with its help,
# examples and expert knowledgebases, /usr/bin/tavro3, the menu entry,
# document type, icon and manual page under /usr/share (the system's triggers
# update the MIME and menu caches), the copyright note and change log in
# /usr/share/doc/tavro3.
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
    "species regenerates, and writes reports and keyword files for a growth\n"
    "simulator.")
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
# The package's own documents (tools/package.sh turns them on): the copyright
# note and change log in /usr/share/doc/tavro3, and the manual page.
option(TAVRO_PACKAGE_DOCS "Install the Debian package's copyright, changelog and manual page" OFF)
if(TAVRO_PACKAGE_DOCS)
  set(package_src ${PROJECT_SOURCE_DIR}/resources/package)
  set(package_out ${PROJECT_BINARY_DIR}/package)
  set(package_gz)
  foreach(pair "changelog;changelog.gz" "tavro3.1;tavro3.1.gz")
    list(GET pair 0 in)
    list(GET pair 1 out)
    # Compressed as Debian's tools do: best, and without a name or time stamp.
    add_custom_command(OUTPUT ${package_out}/${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${package_out}
      COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${package_src}/${in} ${package_out}/${out}
      DEPENDS ${package_src}/${in} VERBATIM)
    list(APPEND package_gz ${package_out}/${out})
  endforeach()
  add_custom_target(tavro_package_docs ALL DEPENDS ${package_gz})
  install(FILES ${package_src}/copyright ${package_out}/changelog.gz DESTINATION share/doc/tavro3)
  install(FILES ${package_out}/tavro3.1.gz DESTINATION share/man/man1)
endif()

# A project that adds this tree as a subproject makes its own packages.
if(PROJECT_IS_TOP_LEVEL)
  include(CPack)
endif()
