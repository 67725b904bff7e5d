# The help PDFs link to each other: a link to another page of the run points
# to that page's PDF, relative to the linking PDF (also across the folders of
# the page groups), and a link to a page outside the run stays as written.
# A link to a place ("#b0", "Run Tavro.html#model") goes to that named place
# of the PDF, and one to a place that the page lacks fails the run.
#   cmake -DDOCGEN=<tavro_docgen> -DBIN=<work folder> -P Run.cmake
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/../helppdfs/PdfChecks.cmake)
file(REMOVE_RECURSE ${BIN})
set(src ${BIN}/src)
file(WRITE ${src}/Glossary.html
  "<html><body><p><a href=\"Run Tavro.html#model\">run</a> "
  "<a href=\"Guide.html\">guide</a> <a href=\"Other.html\">other</a> "
  "<a href=\"https://example.org/\">web</a> <a href=\"#b0\">b0 here</a></p>"
  "<h1>Terms</h1><p><a name=\"b0\"></a>b0, the intercept</p></body></html>")
file(WRITE "${src}/Run Tavro.html"
  "<html><body><p><a href=\"Glossary.html#b0\">b0</a></p>"
  "<h2><a name=\"model\"></a>The model</h2></body></html>")
file(WRITE ${src}/Guide.html
  "<html><body><p><a href=\"Glossary.html\">glossary</a></p></body></html>")

execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
  ${DOCGEN} ${BIN}/Documents ${src}/Glossary.html "${src}/Run Tavro.html" -- ${BIN} ${src}/Guide.html
  RESULT_VARIABLE rc ERROR_VARIABLE e)
if(rc)
  message(FATAL_ERROR "tavro_docgen: status ${rc}\n${e}")
endif()

# The links found, in any order, are the ones expected.
function(expect_same what found)
  list(SORT found)
  set(expected ${ARGN})
  list(SORT expected)
  if(NOT "${found}" STREQUAL "${expected}")
    message(FATAL_ERROR "${what} ${found}, expected ${expected}")
  endif()
endfunction()

function(expect_links pdf)
  file(STRINGS ${pdf} lines REGEX "/URI \\(")
  set(links)
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "/URI \\([^)]*\\)" found "${line}")
    list(APPEND links ${found})
  endforeach()
  list(REMOVE_DUPLICATES links)
  expect_same("${pdf}: links" "${links}" ${ARGN})
endfunction()

expect_links(${BIN}/Documents/Glossary.pdf "/URI (../Guide.pdf)"
             "/URI (Other.html)" "/URI (https://example.org/)")
expect_links("${BIN}/Documents/Run Tavro.pdf")
expect_links(${BIN}/Guide.pdf "/URI (Documents/Glossary.pdf)")

# The links to places, each found in its PDF.
function(expect_places pdf)
  pdf_check_places(${pdf} errors links)
  if(errors)
    message(FATAL_ERROR "${errors}")
  endif()
  expect_same("${pdf}: links to places" "${links}" ${ARGN})
endfunction()
expect_places(${BIN}/Documents/Glossary.pdf "Run Tavro.pdf#model" "#b0")
expect_places("${BIN}/Documents/Run Tavro.pdf" "Glossary.pdf#b0")
expect_places(${BIN}/Guide.pdf)

# A link to a place the page does not have.
file(WRITE ${src}/Broken.html "<html><body><p><a href=\"Glossary.html#b9\">b9</a></p></body></html>")
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
  ${DOCGEN} ${BIN}/Broken ${src}/Glossary.html ${src}/Broken.html
  RESULT_VARIABLE rc ERROR_VARIABLE e)
if(NOT rc OR NOT e MATCHES "Broken.html: the link to Glossary.html#b9 goes to no place of that page")
  message(FATAL_ERROR "a link to a missing place: status ${rc}\n${e}")
endif()
