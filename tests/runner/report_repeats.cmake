# Two headless runs with the same seed give byte-identical reports: the demo,
# a SeaCity run ridden by the autoplay bot, and the traffic workload.
# A data folder of its own: one game at a time may use a folder.
set(ENV{XDG_DATA_HOME} "$ENV{XDG_DATA_HOME}/report_repeats")
set(runs "Demo\;--frames\;600\;--seed\;3" "SeaCity\;--autoplay\;--frames\;900\;--seed\;12345"
         "BenchTraffic\;--frames\;900\;--seed\;12345")
foreach(run ${runs})
    list(GET run 0 scene)
    list(SUBLIST run 1 -1 args)
    foreach(i 1 2)
        # A fresh data folder for each run: a ride saves (tutorial count, best, coins).
        set(data ${OUT}/repeat_data_${scene}${i})
        file(REMOVE_RECURSE ${data})
        file(MAKE_DIRECTORY ${data})
        execute_process(COMMAND ${ZELVORIN} --headless --data-dir ${data} --scene ${scene} ${args}
                                --report ${OUT}/repeat_${scene}${i}.json
                        RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "${scene} run ${i} exited ${rc}")
        endif()
    endforeach()
    file(READ ${OUT}/repeat_${scene}1.json a)
    file(READ ${OUT}/repeat_${scene}2.json b)
    if(NOT a STREQUAL b)
        message(FATAL_ERROR "${scene} reports differ:\n${a}\n---\n${b}")
    endif()
endforeach()
file(READ ${OUT}/repeat_Demo1.json a)
string(FIND "${a}" "\"frames\": 600" at)
if(at EQUAL -1)
    message(FATAL_ERROR "report lacks the frame count:\n${a}")
endif()
file(READ ${OUT}/repeat_SeaCity1.json a)
string(FIND "${a}" "\"drawCalls\"" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the ride's report lacks the draw calls:\n${a}")
endif()
