# Writes a program's gzipped man page from its --help and --version (help2man). Run from the build,
# the host names the build's sample as its default; the page names the installed one.
#   cmake -DHELP2MAN=... -DPROGRAM=... -DSUMMARY=... -DOUTPUT=page.1.gz -DSOURCE_SAMPLE=... -DBUILD_SAMPLE=...
#         -DINSTALLED_SAMPLE=... -P ManPage.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          ${HELP2MAN} --no-info --section=1 --name=${SUMMARY} ${PROGRAM}
  OUTPUT_VARIABLE page
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR page STREQUAL "")
  message(FATAL_ERROR "help2man could not read ${PROGRAM}: ${status}")
endif()
foreach(folder IN ITEMS ${SOURCE_SAMPLE} ${BUILD_SAMPLE})
  string(REPLACE "-" "\\-" roff_folder "${folder}") # help2man escapes every hyphen
  string(REPLACE "${roff_folder}" "${INSTALLED_SAMPLE}" page "${page}")
  string(REPLACE "${folder}" "${INSTALLED_SAMPLE}" page "${page}")
endforeach()
string(REGEX REPLACE "\\.gz$" "" plain "${OUTPUT}")
file(WRITE ${plain} "${page}")
# -n: no time stamp or name in the archive, so the same page gives the same file.
execute_process(COMMAND gzip -9nf ${plain} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${plain}")
endif()
