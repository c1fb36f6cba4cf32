# Two headless runs with the same seed give byte-identical reports.
# A data folder of its own: one game at a time may use a folder.
set(ENV{XDG_DATA_HOME} "$ENV{XDG_DATA_HOME}/report_repeats")
foreach(i 1 2)
    execute_process(COMMAND ${ZELVORIN} --headless --scene Demo --frames 600 --seed 3 --report ${OUT}/repeat${i}.json
                    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "run ${i} exited ${rc}")
    endif()
endforeach()
file(READ ${OUT}/repeat1.json a)
file(READ ${OUT}/repeat2.json b)
if(NOT a STREQUAL b)
    message(FATAL_ERROR "reports differ:\n${a}\n---\n${b}")
endif()
string(FIND "${a}" "\"frames\": 600" at)
if(at EQUAL -1)
    message(FATAL_ERROR "report lacks the frame count:\n${a}")
endif()
