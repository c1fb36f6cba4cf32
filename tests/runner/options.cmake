# The MORE page's options: switched on in one process and still on in a
# second one on the same data folder (each script checks what it must); then
# the same seed rides the same run with every option on as with none (two
# runs each: the bot riding, and an idle rider who crashes). The report's
# "render" section is left out: the colour-safe marks are extra draw calls.
set(ENV{XDG_DATA_HOME} "$ENV{XDG_DATA_HOME}/options")
set(scripts ${SCRIPTS}/options_set.scn ${SCRIPTS}/options_kept.scn)
file(REMOVE_RECURSE ${OUT}/kept)
foreach(script ${scripts})
    execute_process(COMMAND ${ZELVORIN} --headless --seed 7 --data-dir ${OUT}/kept --script ${script}
                    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${script} exited ${rc}:\n${err}")
    endif()
endforeach()

function(ride name seed extra)
    foreach(options none all)
        set(data ${OUT}/${name}-${options})
        file(REMOVE_RECURSE ${data})
        if(options STREQUAL "all")
            execute_process(COMMAND ${ZELVORIN} --headless --data-dir ${data} --script ${SCRIPTS}/options_all_on.scn
                            RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
            if(NOT rc EQUAL 0)
                message(FATAL_ERROR "switching the options on exited ${rc}:\n${err}")
            endif()
        endif()
        execute_process(COMMAND ${ZELVORIN} --headless --seed ${seed} ${extra} --data-dir ${data}
                                --script ${SCRIPTS}/options_ride.scn --report ${data}/report.json
                        RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "${name} with ${options} exited ${rc}:\n${err}")
        endif()
        file(READ ${data}/report.json report_${options})
    endforeach()
    foreach(section scene frames seconds objects errors ride audio)
        string(JSON a GET "${report_none}" ${section})
        string(JSON b GET "${report_all}" ${section})
        if(NOT a STREQUAL b)
            message(FATAL_ERROR "${name}: \"${section}\" differs with every option on:\n${a}\n---\n${b}")
        endif()
    endforeach()
    string(JSON crashed GET "${report_none}" ride crashed)
    message(STATUS "${name}: the same run with every option on (crashed: ${crashed})")
    set(crashed_${name} ${crashed} PARENT_SCOPE)
endfunction()
ride(bot 11 --autoplay)
ride(idle 7 "")
if(NOT crashed_idle)
    message(FATAL_ERROR "the idle rider was meant to crash, so the crash's effects are compared too")
endif()
