# A window run's report carries its wall-clock timings (the first frame and
# each frame's work); a headless run's has none, so it stays a function of its
# inputs.
set(ENV{XDG_DATA_HOME} "$ENV{XDG_DATA_HOME}/window_report")
set(ENV{SDL_VIDEODRIVER} offscreen)
execute_process(COMMAND ${ZELVORIN} --scene Demo --frames 5 --seed 3 --report ${OUT}/window.json
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the window run exited ${rc}: ${err}")
endif()
file(READ ${OUT}/window.json w)
string(JSON frames GET "${w}" window frames)
string(JSON first GET "${w}" window firstFrameMs)
string(JSON p90 GET "${w}" window frameMs p90)
string(JSON worst GET "${w}" window frameMs max)
if(NOT frames EQUAL 5 OR first LESS_EQUAL 0 OR p90 LESS_EQUAL 0 OR worst LESS p90)
    message(FATAL_ERROR "window timings look wrong:\n${w}")
endif()
execute_process(COMMAND ${ZELVORIN} --headless --scene Demo --frames 5 --seed 3 --report ${OUT}/headless.json
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
file(READ ${OUT}/headless.json h)
string(JSON none ERROR_VARIABLE missing GET "${h}" window)
if(NOT rc EQUAL 0 OR NOT missing)
    message(FATAL_ERROR "a headless report has window timings:\n${h}")
endif()
