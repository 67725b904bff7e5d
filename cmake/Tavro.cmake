# Helpers shared by the folder CMakeLists.

# tavro_track_sources(<target> <sources>...)
# Makes moc run again when the globbed source list of a target changes: the
# autogen step of this CMake version only watches the headers it saw before,
# so a new Q_OBJECT header would otherwise link without its moc code.
function(tavro_track_sources target)
  list(SORT ARGN)
  string(REPLACE ";" "\n" listing "${ARGN}")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  set(old "")
  if(EXISTS ${stamp})
    file(READ ${stamp} old)
  endif()
  if(NOT old STREQUAL "${listing}\n")
    file(WRITE ${stamp} "${listing}\n")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# tavro_left_out(<name> <reason>)
# Leaves a library of ours out of the build, saying why (a package it needs is
# missing). The libraries that depend on it are left out in turn.
function(tavro_left_out name reason)
  set_property(GLOBAL APPEND PROPERTY TAVRO_LEFT_OUT ${name})
  message(STATUS "${name} left out: ${reason}")
endfunction()

# The Debian packages that give the pkg-config modules and CMake packages we
# look for, so that a missing one is named as a user installs it.
set(TAVRO_DEBIAN_PACKAGES
  "xlsxwriter=libxlsxwriter-dev" "libzip=libzip-dev" "minizip=libminizip-dev"
  "libmdb=mdbtools-dev" "zlib=zlib1g-dev" "SQLite3=libsqlite3-dev")

# tavro_debian_package(<var> <module>)
function(tavro_debian_package var module)
  set(found ${module})
  foreach(pair IN LISTS TAVRO_DEBIAN_PACKAGES)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 key)
    if(key STREQUAL module)
      list(GET pair 1 found)
    endif()
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# tavro_missing_package(<target> <module> [<reason>])
# Notes that the imported target <target> is missing for want of <module>
# (pkg-config or CMake name): the libraries that need it are left out, and
# the configure step names the Debian package to install.
function(tavro_missing_package target module)
  set(reason "${ARGN}")
  tavro_debian_package(pkg ${module})
  # pkg-config names the module that is really missing ("Package 'minizip',
  # required by 'xlsxwriter', not found"): name its package.
  if(reason MATCHES "Package '([^']+)'[^\n]*not found")
    tavro_debian_package(pkg ${CMAKE_MATCH_1})
  endif()
  string(STRIP "${reason}" reason)
  set_property(GLOBAL PROPERTY TAVRO_MISSING_FOR_${target} ${pkg})
  set_property(GLOBAL APPEND PROPERTY TAVRO_MISSING_PACKAGES ${pkg})
  if(reason)
    message(STATUS "${module}: ${reason}")
  endif()
endfunction()

# tavro_pkg_module(<prefix> <module>)
# pkg_check_modules for one module, making PkgConfig::<prefix>; when it is
# not found, pkg-config's own reason is kept and its package named.
function(tavro_pkg_module prefix module)
  pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${module})
  if(NOT ${prefix}_FOUND)
    execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --print-errors --exists ${module}
                    ERROR_VARIABLE why OUTPUT_QUIET)
    tavro_missing_package(PkgConfig::${prefix} ${module} "${why}")
  endif()
  foreach(v INCLUDE_DIRS CFLAGS_OTHER LINK_LIBRARIES)
    set(${prefix}_${v} "${${prefix}_${v}}" PARENT_SCOPE)
  endforeach()
  set(${prefix}_FOUND "${${prefix}_FOUND}" PARENT_SCOPE)
endfunction()

# tavro_report_left_out()
# Ends the configure step's output with the packages that are missing and
# what was left out for them.
function(tavro_report_left_out)
  get_property(left_out GLOBAL PROPERTY TAVRO_LEFT_OUT)
  if(NOT left_out)
    return()
  endif()
  get_property(missing GLOBAL PROPERTY TAVRO_MISSING_PACKAGES)
  list(REMOVE_DUPLICATES missing)
  string(JOIN ", " left_out ${left_out})
  string(JOIN " " missing ${missing})
  message(WARNING "Missing packages: ${missing}\n"
                  "Left out for them: ${left_out}\n"
                  "Install them (bash tools/deps.sh installs every one) and configure again.")
endfunction()

# tavro_is_left_out(<var> <name>)
function(tavro_is_left_out var name)
  get_property(out GLOBAL PROPERTY TAVRO_LEFT_OUT)
  if(name IN_LIST out)
    set(${var} TRUE PARENT_SCOPE)
  else()
    set(${var} FALSE PARENT_SCOPE)
  endif()
endfunction()

# tavro_layer_target(<target> <folder>)
# Names a target of ours and the folder of its sources (relative to the tree)
# for the layer check's map.
function(tavro_layer_target target folder)
  set_property(GLOBAL APPEND PROPERTY TAVRO_LAYER_TARGETS ${target})
  set_property(TARGET ${target} PROPERTY TAVRO_FOLDER ${folder})
endfunction()

# tavro_write_layer_map(<file>)
# Writes one line per target of ours: "<target>\t<folder>\t<links>", the
# links it states, separated by spaces.
function(tavro_write_layer_map file)
  get_property(targets GLOBAL PROPERTY TAVRO_LAYER_TARGETS)
  set(text "")
  foreach(t IN LISTS targets)
    get_target_property(folder ${t} TAVRO_FOLDER)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${t} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${t} LINK_LIBRARIES)
    endif()
    if(NOT links)
      set(links "")
    endif()
    string(REPLACE ";" " " links "${links}")
    string(APPEND text "${t}\t${folder}\t${links}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
endfunction()

# tavro_library(<name> [DIR <subfolder>] [EXCLUDE <regex>] [DEPS <targets>...])
# One static library from every .cpp/.h in the current folder (or DIR) and its
# subfolders, data/ and paths matching EXCLUDE left out. A folder without
# sources gives an interface library. Its users compile as C++20 at least.
# A library is left out when it depends on a package's target that was not
# found (a name with "::") or on a library of ours that was left out.
function(tavro_library name)
  cmake_parse_arguments(ARG "" "DIR;EXCLUDE" "DEPS" ${ARGN})
  foreach(dep IN LISTS ARG_DEPS)
    if(dep MATCHES "::" AND NOT TARGET ${dep})
      get_property(pkg GLOBAL PROPERTY TAVRO_MISSING_FOR_${dep})
      if(NOT pkg)
        set(pkg ${dep})
        set_property(GLOBAL APPEND PROPERTY TAVRO_MISSING_PACKAGES ${dep})
      endif()
      tavro_left_out(${name} "package ${pkg} is missing")
      return()
    elseif(dep MATCHES "^tavro_" AND NOT TARGET ${dep})
      tavro_is_left_out(gone ${dep})
      if(gone)
        tavro_left_out(${name} "it needs ${dep}")
        return()
      endif()
      message(FATAL_ERROR "${name} needs ${dep}, which is not defined before it")
    endif()
  endforeach()
  set(root ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_DIR)
    set(root ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR})
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${root}/*.cpp ${root}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/data/")
  if(ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  set(has_cpp FALSE)
  foreach(s IN LISTS srcs)
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    add_library(${name} STATIC ${srcs})
    tavro_track_sources(${name} ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_compile_features(${name} PUBLIC cxx_std_20)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    target_compile_features(${name} INTERFACE cxx_std_20)
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${root})
  tavro_layer_target(${name} ${folder})
endfunction()

# tavro_embed_tables(<target> <namespace>)
# Compiles every data/*.tsv of the current folder into <target>. The generated
# source defines
#   QByteArrayView <namespace>::EmbeddedTable(QLatin1StringView fileBaseName)
# which returns the file's bytes (empty when there is no such table). The
# folder declares that function in a header of its own.
function(tavro_embed_tables target ns)
  file(GLOB tsvs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/*.tsv)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_tables.cpp)
  # "|" separates the files: a ";" list would split the command.
  string(REPLACE ";" "|" files "${tsvs}")
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DNS=${ns} "-DFILES=${files}"
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedTables.cmake
    DEPENDS ${tsvs} ${PROJECT_SOURCE_DIR}/cmake/EmbedTables.cmake
    COMMENT "Embedding tables of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
