# Runs each of PROGRAMS with RPGPLAY_RECORD_ARCHIVES=OUT, into a fresh OUT. Their own results do
# not matter here; their tests run on their own.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
foreach(program ${PROGRAMS})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env RPGPLAY_RECORD_ARCHIVES=${OUT} ${program}
                  OUTPUT_QUIET ERROR_QUIET)
endforeach()
