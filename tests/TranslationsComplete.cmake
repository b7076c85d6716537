# Fails when a translation is not complete: each .ts file is brought up to date with its sources
# in a scratch copy (so a text added to the code and not yet translated shows), then must hold no
# unfinished, vanished or empty translation.
#   cmake -DLUPDATE=... -DWORK=... -DPAIRS="file.ts=source_folder;..." -P TranslationsComplete.cmake
foreach(pair IN LISTS PAIRS)
  string(REPLACE "=" ";" parts "${pair}")
  list(GET parts 0 ts)
  list(GET parts 1 sources)
  get_filename_component(name "${ts}" NAME)
  file(COPY_FILE "${ts}" "${WORK}/${name}")
  execute_process(COMMAND "${LUPDATE}" -silent -no-obsolete -locations none "${sources}" -ts "${WORK}/${name}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${name}: ${output}")
  endif()
  file(READ "${WORK}/${name}" text)
  string(REGEX MATCHALL "<source>[^<]*</source>[^<]*(<comment>[^<]*</comment>[^<]*)?<translation type=\"(unfinished|vanished|obsolete)\"" open "${text}")
  string(REGEX MATCHALL "<translation>[ \t]*</translation>" empty "${text}")
  if(open OR empty)
    string(REPLACE ";" "\n" open "${open}")
    message(FATAL_ERROR "${name} is not complete:\n${open}${empty}")
  endif()
  message(STATUS "${name}: complete")
endforeach()
