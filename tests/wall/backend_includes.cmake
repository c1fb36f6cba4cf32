# The engine/game wall. The build keeps every backend PRIVATE to
# zelvorin_platform, so a game file that includes SDL, Bullet, ImGui or stb
# does not compile; SQLite's and OpenAL's headers sit on the compiler's own
# path, where no include setting can hide them, so this scan covers all of
# them in the game's folders.
file(GLOB_RECURSE files
    ${SOURCE}/src/ride/* ${SOURCE}/src/run_ui/* ${SOURCE}/src/menus/* ${SOURCE}/src/services/* ${SOURCE}/src/app/*)
set(found "")
foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*<(SDL|bt|Bullet|LinearMath|AL/|sqlite3|stb_|imgui|backends/|glad|GL/|EGL/)")
    foreach(l ${lines})
        file(RELATIVE_PATH rel ${SOURCE} ${f})
        string(APPEND found "\n  ${rel}: ${l}")
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "game code includes a backend header (reach it through the engine):${found}")
endif()
