# SIGTERM to a windowed game (SDL's offscreen driver) is SDL's quit event: the
# main loop ends, the World is torn down and the process exits 0.
set(script "unset SDL_NO_SIGNAL_HANDLERS; export SDL_VIDEODRIVER=offscreen; \
'${ZELVORIN}' --scene Demo --data-dir '${DATA}' > '${DATA}/out.txt' 2>&1 & pid=$!; \
sleep 3; kill -TERM $pid; wait $pid; echo rc=$?")
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
execute_process(COMMAND sh -c "${script}" OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
file(READ ${DATA}/out.txt log)
if(NOT out MATCHES "rc=0")
    message(FATAL_ERROR "expected a clean exit after SIGTERM, got: ${out} ${err}\n${log}")
endif()
if(log MATCHES "error:")
    message(FATAL_ERROR "the game logged an error on its way out:\n${log}")
endif()
