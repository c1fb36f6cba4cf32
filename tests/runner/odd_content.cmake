# Scenes and scripts no editor writes: each run exits 2 with one line naming
# the file and the fault (never a crash, a hang or a huge allocation).
set(ENV{XDG_DATA_HOME} "$ENV{XDG_DATA_HOME}/odd_content")
set(content "${OUT}/odd_content")
file(REMOVE_RECURSE "${content}")
file(MAKE_DIRECTORY "${content}/scenes")
file(COPY "${CONTENT}/settings.json" DESTINATION "${content}")
set(ENV{ZELVORIN_CONTENT} "${content}")

string(REPEAT "{\"name\": \"N\", \"children\": [" 30000 open)
string(REPEAT "]}" 30000 close)
file(WRITE "${content}/scenes/DeepChildren.json" "{\"objects\": [${open}{\"name\": \"Leaf\"}${close}]}")
file(WRITE "${content}/scenes/VectorText.json"
     "{\"objects\": [{\"name\": \"Box\", \"behaviours\": [{\"class\": \"BoxCollider\", \"size\": {\"x\": \"wide\", \"y\": 1, \"z\": 1}}]}]}")
string(REPEAT "[" 100000 deep)
string(REPEAT "]" 100000 undeep)
file(WRITE "${content}/scenes/DeepValue.json"
     "{\"objects\": [{\"name\": \"Box\", \"behaviours\": [{\"class\": \"BoxCollider\", \"size\": ${deep}${undeep}}]}]}")

# name | extra arguments | what the one line says
set(cases
    "DeepChildren||DeepChildren.json: nested deeper than 64 levels"
    "VectorText||/Box: BoxCollider.size: expected [x, y, z]"
    "DeepValue||DeepValue.json: nested deeper than 64 levels"
    "VectorText|--script,/dev/zero|/dev/zero: larger than 1048576 bytes")
foreach(c IN LISTS cases)
    # Split by match, not as a list: the brackets in a message would hold a list together.
    string(REGEX MATCH "^([^|]*)\\|([^|]*)\\|(.*)$" parts "${c}")
    set(scene "${CMAKE_MATCH_1}")
    string(REPLACE "," ";" extra "${CMAKE_MATCH_2}")
    set(says "${CMAKE_MATCH_3}")
    execute_process(COMMAND ${ZELVORIN} --headless --scene ${scene} --frames 2 ${extra}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    if(NOT rc EQUAL 2)
        message(FATAL_ERROR "${scene} ${extra}: expected exit 2, got ${rc}: ${err}")
    endif()
    string(REGEX MATCHALL "(^|\n)(error|zelvorin): " lines "${err}")
    list(LENGTH lines n)
    string(FIND "${err}" "${says}" at)
    if(NOT n EQUAL 1 OR at EQUAL -1)
        message(FATAL_ERROR "${scene} ${extra}: expected one line saying '${says}', got: ${err}")
    endif()
endforeach()
