# The help PDFs link to each other: a link to another page of the run points
# to that page's PDF, relative to the linking PDF (also across the folders of
# the page groups), and a link to a page outside the run stays as written.
#   cmake -DDOCGEN=<tavro_docgen> -DBIN=<work folder> -P Run.cmake
file(REMOVE_RECURSE ${BIN})
set(src ${BIN}/src)
file(WRITE ${src}/Glossary.html
  "<html><body><p><a href=\"Run Tavro.html#model\">run</a> "
  "<a href=\"Guide.html\">guide</a> <a href=\"Other.html\">other</a> "
  "<a href=\"https://example.org/\">web</a></p></body></html>")
file(WRITE "${src}/Run Tavro.html"
  "<html><body><p><a href=\"Glossary.html#b0\">b0</a></p></body></html>")
file(WRITE ${src}/Guide.html
  "<html><body><p><a href=\"Glossary.html\">glossary</a></p></body></html>")

execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
  ${DOCGEN} ${BIN}/Documents ${src}/Glossary.html "${src}/Run Tavro.html" -- ${BIN} ${src}/Guide.html
  RESULT_VARIABLE rc ERROR_VARIABLE e)
if(rc)
  message(FATAL_ERROR "tavro_docgen: status ${rc}\n${e}")
endif()

function(expect_links pdf)
  file(STRINGS ${pdf} lines REGEX "/URI \\(")
  set(links)
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "/URI \\([^)]*\\)" found "${line}")
    list(APPEND links ${found})
  endforeach()
  list(SORT links)
  list(REMOVE_DUPLICATES links)
  set(expected ${ARGN})
  list(SORT expected)
  if(NOT links STREQUAL expected)
    message(FATAL_ERROR "${pdf}: links ${links}, expected ${expected}")
  endif()
endfunction()

expect_links(${BIN}/Documents/Glossary.pdf "/URI (Run%20Tavro.pdf)" "/URI (../Guide.pdf)"
             "/URI (Other.html)" "/URI (https://example.org/)")
expect_links("${BIN}/Documents/Run Tavro.pdf" "/URI (Glossary.pdf)")
expect_links(${BIN}/Guide.pdf "/URI (Documents/Glossary.pdf)")
