# Settings outlive the game: one process turns sound, music and vibration off
# in the title's settings, a second process on the same data folder finds them
# off, and its sound controller plays neither the menu music nor a click. The
# first run heard both before turning them off. What played is read from each
# run's report.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
foreach(run first second)
    execute_process(COMMAND ${ZELVORIN} --headless --seed 1 --data-dir ${DATA} --report ${DATA}/${run}.json
                            --script ${SCRIPTS}/settings_${run}_run.scn
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "the ${run} run exited ${rc}\n${err}")
    endif()
    file(READ ${DATA}/${run}.json report)
    string(JSON plays GET "${report}" audio plays)
    string(JSON music ERROR_VARIABLE none GET "${plays}" music_menu)
    string(JSON click ERROR_VARIABLE none GET "${plays}" click)
    set(${run}_music "${music}")
    set(${run}_click "${click}")
endforeach()
if(NOT first_music GREATER 0 OR NOT first_click GREATER 0)
    message(FATAL_ERROR "the first run should hear the menu music and a click, heard: music ${first_music}, click ${first_click}")
endif()
if(second_music GREATER 0 OR second_click GREATER 0)
    message(FATAL_ERROR "with sound and music off the second run heard: music ${second_music}, click ${second_click}")
endif()
