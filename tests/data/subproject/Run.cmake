# Configures the project beside this file into BIN with the tree TREE as its
# subproject and a pkg-config that finds no database or workbook package,
# builds it and runs its program.
#   cmake -DTREE=<tree> -DBIN=<build folder> -DGENERATOR=<generator> -DCXX=<compiler>
#         [-DPREFIX_PATH=<paths>] -P Run.cmake
get_filename_component(consumer ${CMAKE_CURRENT_LIST_DIR} ABSOLUTE)
string(REPLACE "|" ";" prefix_path "${PREFIX_PATH}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${consumer} -B ${BIN} -G ${GENERATOR}
          -DCMAKE_CXX_COMPILER=${CXX}
          "-DCMAKE_PREFIX_PATH=${prefix_path}" -DTAVRO_TREE=${TREE}
          -DPKG_CONFIG_EXECUTABLE=${consumer}/pkg-config-hiding.sh
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc)
  message(FATAL_ERROR "Configuring failed:\n${out}\n${err}")
endif()
if(NOT out MATCHES "tavro_exchange left out")
  message(FATAL_ERROR "The exchange layer was not left out without its packages:\n${out}")
endif()
# The configure step names the Debian packages to install, also one that is
# missing only as another package's requirement.
foreach(pkg libminizip-dev libzip-dev mdbtools-dev)
  if(NOT err MATCHES "Missing packages:[^\n]*${pkg}")
    message(FATAL_ERROR "The configure step does not name ${pkg}:\n${err}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BIN} --target consumer
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc)
  message(FATAL_ERROR "Building failed:\n${out}\n${err}")
endif()
execute_process(COMMAND ${BIN}/consumer RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "${out}${err}")
if(rc)
  message(FATAL_ERROR "The program failed (${rc})")
endif()
