# SIGTERM to a windowed game (SDL's offscreen driver) is SDL's quit event: the
# main loop ends, the World is torn down, the report is written and the process
# exits 0. The game's own errors are read from its report: on a machine with no
# sound card or display, system libraries print lines of their own to stderr.
# A data folder of its own: one game at a time may use a folder.
set(ENV{XDG_DATA_HOME} "$ENV{XDG_DATA_HOME}/sigterm")
set(script "unset SDL_NO_SIGNAL_HANDLERS; export SDL_VIDEODRIVER=offscreen; \
'${ZELVORIN}' --scene Demo --data-dir '${DATA}' --report '${DATA}/report.json' > '${DATA}/out.txt' 2>&1 & pid=$!; \
sleep 3; kill -TERM $pid; wait $pid; echo rc=$?")
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
execute_process(COMMAND sh -c "${script}" OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
file(READ ${DATA}/out.txt log)
if(NOT out MATCHES "rc=0")
    message(FATAL_ERROR "expected a clean exit after SIGTERM, got: ${out} ${err}\n${log}")
endif()
if(NOT EXISTS ${DATA}/report.json)
    message(FATAL_ERROR "no report written on the way out:\n${log}")
endif()
file(READ ${DATA}/report.json report)
string(JSON nerrors LENGTH "${report}" errors)
if(NOT nerrors EQUAL 0)
    string(JSON errors GET "${report}" errors)
    message(FATAL_ERROR "the game logged errors on its way out: ${errors}\n${log}")
endif()
