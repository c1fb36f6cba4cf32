# A headless run that draws nothing loads neither SDL2 nor OpenAL (nor the
# libraries they bring); a headless screenshot, which draws through SDL, does.
# The dynamic loader's own record of the files it opens is the witness.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/a ${OUT}/b)
set(ENV{LD_DEBUG} files)
execute_process(COMMAND ${ZELVORIN} --headless --data-dir ${OUT}/a --scene SeaCity --frames 2
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE plain)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the headless run exited ${rc}")
endif()
foreach(lib libSDL2 libopenal libX11 libpulse)
    if(plain MATCHES "file=${lib}")
        message(FATAL_ERROR "a headless run loaded ${lib}")
    endif()
endforeach()
execute_process(COMMAND ${ZELVORIN} --headless --data-dir ${OUT}/b --scene SeaCity --frames 2
                        --screenshot ${OUT}/b/shot.png
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE shot)
if(NOT rc EQUAL 0 OR NOT EXISTS ${OUT}/b/shot.png)
    message(FATAL_ERROR "the headless screenshot run exited ${rc}")
endif()
if(NOT shot MATCHES "file=libSDL2")
    message(FATAL_ERROR "a headless screenshot did not load SDL2 (so the check above proves nothing)")
endif()
