# A script that goes from the menu to a location through a background load,
# played twice with one seed and one date: the reports match byte for byte
# (the load, and so the run's crash, land on the same frames).
set(ENV{XDG_DATA_HOME} "$ENV{XDG_DATA_HOME}/load_repeats")
foreach(i 1 2)
    file(REMOVE_RECURSE ${OUT}/data${i})
    execute_process(COMMAND ${ZELVORIN} --headless --seed 5 --date 2026-03-01 --data-dir ${OUT}/data${i}
                            --script ${SCRIPT} --report ${OUT}/report${i}.json
                    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "run ${i} exited ${rc}:\n${err}")
    endif()
endforeach()
file(READ ${OUT}/report1.json a)
file(READ ${OUT}/report2.json b)
if(NOT a STREQUAL b)
    message(FATAL_ERROR "reports differ:\n${a}\n---\n${b}")
endif()
string(JSON scene GET "${a}" scene)
if(NOT scene STREQUAL "SeaCity")
    message(FATAL_ERROR "the run ended in ${scene}, not the location:\n${a}")
endif()
