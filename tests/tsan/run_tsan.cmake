# CTest step: configures a ThreadSanitizer build of the engine beside the main
# (AddressSanitizer) build, builds the thread tests and runs them. The two
# sanitizers cannot share a build, hence the second one.
# Prints "TSAN SKIPPED: why" (CTest marks the test skipped) when this machine
# cannot run ThreadSanitizer programs at all; a race or a wrong result fails.
# In: SOURCE (project root), BUILD (folder for the TSan build), CXX, GENERATOR.

# Can this compiler and kernel run a TSan program? Kernels with many random
# bits of address space (vm.mmap_rnd_bits > 28) stop older TSan runtimes with
# "unexpected memory mapping"; turning address randomisation off for the run
# (setarch -R) is the usual cure.
file(MAKE_DIRECTORY ${BUILD}/probe)
file(WRITE ${BUILD}/probe/probe.cpp "#include <thread>\nint main() { int x = 0; std::thread t([&] { x = 1; }); t.join(); return x - 1; }\n")
execute_process(COMMAND ${CXX} -fsanitize=thread -g ${BUILD}/probe/probe.cpp -o ${BUILD}/probe/probe
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message("TSAN SKIPPED: ${CXX} cannot build with -fsanitize=thread (is the TSan runtime, libtsan, installed?): ${out}")
    return()
endif()
set(launcher "")
execute_process(COMMAND ${BUILD}/probe/probe RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    find_program(SETARCH setarch)
    if(SETARCH)
        execute_process(COMMAND ${SETARCH} -R ${BUILD}/probe/probe RESULT_VARIABLE rc OUTPUT_VARIABLE out2 ERROR_VARIABLE out2)
    endif()
    if(NOT SETARCH OR NOT rc EQUAL 0)
        message("TSAN SKIPPED: a ThreadSanitizer program cannot run on this machine: ${out}")
        return()
    endif()
    set(launcher ${SETARCH} -R)
endif()

if(NOT EXISTS ${BUILD}/CMakeCache.txt)
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX}
                            -DCMAKE_BUILD_TYPE=Debug -DZEL_TSAN=ON -DZEL_SANITIZE=OFF -DZEL_TESTS=OFF -DZEL_BENCH=OFF
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
        file(REMOVE ${BUILD}/CMakeCache.txt)
        message(FATAL_ERROR "configuring the ThreadSanitizer build failed:\n${out}")
    endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target remote_config_tsan game_analytics_tsan
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "building the ThreadSanitizer test failed:\n${out}")
endif()

set(ENV{TSAN_OPTIONS} "halt_on_error=1:second_deadlock_stack=1")
execute_process(COMMAND ${launcher} ${BUILD}/tests/tsan/remote_config_tsan RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "remote_config_tsan exited with ${rc}")
endif()
execute_process(COMMAND ${launcher} ${BUILD}/tests/tsan/game_analytics_tsan RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "game_analytics_tsan exited with ${rc}")
endif()
