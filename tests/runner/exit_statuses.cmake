# The runner's exit statuses through the real executable, one row per way a
# run can go wrong: a refused flag or script exits 2, a report or screenshot
# that cannot be written exits 1; each says so in one line of its own. Nothing
# that fails may exit 0.
set(ENV{XDG_DATA_HOME} "$ENV{XDG_DATA_HOME}/exit_statuses")
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/folder.scn)
file(WRITE ${OUT}/empty.scn "")
file(WRITE ${OUT}/comments.scn "# nothing but a comment\n\n")
file(WRITE ${OUT}/frames_inf.scn "scene Demo\nframes inf\n")
file(WRITE ${OUT}/frames_huge.scn "scene Demo\n\nframes 1e300\n")
file(WRITE ${OUT}/wait_inf.scn "scene Demo\nwait inf\n")
file(WRITE ${OUT}/short.scn "scene Demo\nframes 3\n")
file(WRITE ${OUT}/wait_until_nan.scn "scene Demo\nwait until GamePlayController.isGameEnded = true max nan\n")

# Each row: expected status|text the game's line must hold|flags (comma-separated).
set(rows
    "2|--seed|--seed,9223372036854775808"
    "2|--seed|--seed,-9223372036854775809"
    "2|--frames|--frames,9223372036854775808"
    "2|not a file|--script,${OUT}/folder.scn"
    "2|has no steps|--script,${OUT}/empty.scn"
    "2|has no steps|--script,${OUT}/comments.scn"
    "2|frames_inf.scn:2:|--script,${OUT}/frames_inf.scn"
    "2|frames_huge.scn:3:|--script,${OUT}/frames_huge.scn"
    "2|wait_inf.scn:2:|--script,${OUT}/wait_inf.scn"
    "2|wait_until_nan.scn:2:|--script,${OUT}/wait_until_nan.scn"
    "1|cannot write the report to /dev/full|--scene,Demo,--frames,3,--report,/dev/full"
    "1|no screenshot: /dev/full|--scene,Demo,--frames,3,--screenshot,/dev/full"
    "1|no screenshot: /dev/full|--script,${OUT}/short.scn,--screenshot,/dev/full")
# An empty value cannot ride in a CMake list: that row is written out below.
foreach(row ${rows} "2|--scene needs a value|EMPTY_SCENE")
    string(REPLACE "|" ";" parts "${row}")
    list(GET parts 0 want)
    list(GET parts 1 says)
    list(GET parts 2 flags)
    string(REPLACE "," ";" flags "${flags}")
    if(flags STREQUAL "EMPTY_SCENE")
        execute_process(COMMAND ${ZELVORIN} --headless --scene "" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
    else()
        execute_process(COMMAND ${ZELVORIN} --headless ${flags} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
    endif()
    if(NOT rc EQUAL want)
        message(SEND_ERROR "${row}: expected exit ${want}, got ${rc}:\n${err}")
    endif()
    # One line of the game's own, naming what went wrong.
    string(REGEX MATCHALL "(^|\n)(zelvorin|error): [^\n]*" lines "${err}")
    list(LENGTH lines n)
    string(FIND "${err}" "${says}" at)
    if(NOT n EQUAL 1 OR at EQUAL -1)
        message(SEND_ERROR "${row}: expected one line saying '${says}', got ${n}:\n${err}")
    endif()
endforeach()

# A script's --screenshot is the frame the script ended on: written, and a PNG.
file(REMOVE ${OUT}/script_end.png)
execute_process(COMMAND ${ZELVORIN} --headless --script ${OUT}/short.scn --screenshot ${OUT}/script_end.png
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${OUT}/script_end.png)
    message(SEND_ERROR "a script's screenshot: expected exit 0 and ${OUT}/script_end.png, got ${rc}:\n${err}")
else()
    file(READ ${OUT}/script_end.png magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "89504e47")
        message(SEND_ERROR "a script's screenshot is not a PNG (starts ${magic})")
    endif()
endif()
