# The sign-ins outlive the game: three processes on one data folder, each a
# script (services_*_run.scn): the first signs in to both services, the
# second finds itself signed in at start, the third starts offline.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
foreach(run first second third)
    execute_process(COMMAND ${ZELVORIN} --headless --seed 1 --data-dir ${DATA}
                            --script ${SCRIPTS}/services_${run}_run.scn
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "the ${run} run exited ${rc}\n${out}\n${err}")
    endif()
endforeach()
