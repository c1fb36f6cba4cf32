# Records a run on one location (a script and the bot, in a fresh data
# folder), then plays its replay file headless in the same folder: the replay's
# run figures must be the recorded ones, and the saved keys must be as the
# recording left them (compare_replay.py checks both).
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
execute_process(COMMAND ${ZELVORIN} --headless --seed ${SEED} --autoplay-for 40 --data-dir ${DATA}
                        --script ${SCRIPT} --report ${DATA}/recorded.json
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the recording run exited ${rc}\n${err}")
endif()
execute_process(COMMAND ${PYTHON} ${COMPARE} dump ${DATA}/prefs.sqlite ${DATA}/prefs-before.json RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not read the saved keys")
endif()
execute_process(COMMAND ${ZELVORIN} --headless --replay ${DATA}/replays/${LOCATION}-last.zrp --data-dir ${DATA}
                        --report ${DATA}/replayed.json
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the replay exited ${rc}\n${err}")
endif()
execute_process(COMMAND ${PYTHON} ${COMPARE} check ${DATA} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message(STATUS "${out}")
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the replay differs from the recorded run")
endif()
