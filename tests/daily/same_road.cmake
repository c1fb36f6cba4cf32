# The daily road is the same for every player: two data folders and two random
# seeds ride DAILY on one date to the same run figures. The control: the same
# two seeds on a location picked by its card ride different runs, so the
# match is the date's seed at work, not a run that ignores its seed.
function(ride name script seed)
    set(dir ${DATA}/${name})
    file(REMOVE_RECURSE ${dir})
    file(MAKE_DIRECTORY ${dir})
    execute_process(COMMAND ${ZELVORIN} --headless --seed ${seed} --autoplay-for 20 --data-dir ${dir}
                            --script ${script} --report ${dir}/report.json
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${name} exited ${rc}\n${out}")
    endif()
endfunction()
ride(dailyA ${SCRIPTS}/ride_daily.scn 3)
ride(dailyB ${SCRIPTS}/ride_daily.scn 4000)
ride(cardA ${SCRIPTS}/ride_card.scn 3)
ride(cardB ${SCRIPTS}/ride_card.scn 4000)
execute_process(COMMAND ${PYTHON} ${SCRIPTS}/compare_rides.py ${DATA}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message(STATUS "${out}")
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the daily road is not the same for both players")
endif()
