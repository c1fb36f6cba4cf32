# A scene with a misspelt field: one clear line naming file, object, field; exit 2.
# A data folder of its own: one game at a time may use a folder.
set(ENV{XDG_DATA_HOME} "$ENV{XDG_DATA_HOME}/bad_scene")
set(ENV{ZELVORIN_CONTENT} ${CONTENT})
execute_process(COMMAND ${ZELVORIN} --headless --scene Misspelt --frames 10
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2)
    message(FATAL_ERROR "expected exit 2, got ${rc}: ${err}")
endif()
# The game's own error lines start with "error: "; system libraries may add lines of their own.
string(REGEX MATCHALL "(^|\n)error: " lines "${err}")
list(LENGTH lines n)
if(NOT n EQUAL 1)
    message(FATAL_ERROR "expected one error line, got ${n}: ${err}")
endif()
foreach(part "Misspelt.json" "/Spawner" "DemoSpawner.intervall" "unknown field")
    string(FIND "${err}" "${part}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "error line lacks '${part}': ${err}")
    endif()
endforeach()
