# The screenshot key through the real executable: G sets the screen to
# 640x1136 and the file it writes, named for that size, holds a frame of that
# size (the first press of a session too), numbered from the saved "number".
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/data)
file(WRITE ${OUT}/press_g.scn "scene TitleScence\nframes 3\nkey press G\nframes 2\nexpect pref int number = 1\n")
execute_process(COMMAND ${ZELVORIN} --headless --data-dir ${OUT}/data --screenshot ${OUT}/last.png
                        --script ${OUT}/press_g.scn
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the script exited ${rc}:\n${err}")
endif()
set(shot ${OUT}/data/ScreenShot-640X1136-0.png)
if(NOT EXISTS ${shot})
    message(FATAL_ERROR "no ${shot}:\n${err}")
endif()
# A PNG's width and height are the two big-endian words after "IHDR".
file(READ ${shot} ihdr OFFSET 16 LIMIT 8 HEX)
if(NOT ihdr STREQUAL "0000028000000470")
    message(FATAL_ERROR "the screenshot is not 640x1136 (IHDR size ${ihdr})")
endif()
