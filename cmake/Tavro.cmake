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

# tavro_library(<name> [DIR <subfolder>] [EXCLUDE <regex>] [DEPS <targets>...])
# One static library from every .cpp/.h in the current folder (or DIR) and its
# subfolders, data/ and paths matching EXCLUDE left out. A folder without
# sources gives an interface library.
function(tavro_library name)
  cmake_parse_arguments(ARG "" "DIR;EXCLUDE" "DEPS" ${ARGN})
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
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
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
