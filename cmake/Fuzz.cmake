# Fuzz targets for the readers of outside bytes. A target is written libFuzzer style
# (extern "C" int LLVMFuzzerTestOneInput(uint8_t const*, size_t)) and declared beside the
# code it tests, in the area's fuzz/ folder:
#
#   tessarin_fuzz(NAME fuzz_bridge_wire SOURCES fuzz/wire_fuzz.cpp DEPS vellomar_bridge
#                 SEEDS ${PROJECT_SOURCE_DIR}/tests/data/fuzz/fuzz_bridge_wire)
#
# SEEDS are files or folders (relative to the calling folder or absolute).
#
# In ordinary builds (tests on) each target links our standalone driver and is a ctest
# test that replays its seeds once, so the harnesses always build and the seeds never
# crash. With TESSARIN_FUZZ (the `fuzz` preset: AFL++'s GCC-plugin compilers) the targets
# link AFL++'s libFuzzer-style driver instead, and their seeds are gathered into one
# folder per target, build-fuzz/fuzz/seeds/<name>, ready for `afl-fuzz -i`.
# Every target is in build/fuzz/ and the `fuzz-targets` target builds them all.

option(TESSARIN_FUZZ "Build the fuzz targets for AFL++ (the fuzz preset)" OFF)
set(TESSARIN_AFL_DRIVER "/usr/lib/afl/libAFLDriver.a" CACHE FILEPATH "AFL++'s libFuzzer-style driver")

if(TESSARIN_FUZZ)
    if(NOT EXISTS "${TESSARIN_AFL_DRIVER}")
        message(FATAL_ERROR "TESSARIN_FUZZ needs AFL++'s driver at ${TESSARIN_AFL_DRIVER}; "
                            "run scripts/install-deps --fuzz")
    endif()
endif()
if(TESSARIN_FUZZ OR TESSARIN_BUILD_TESTS)
    add_custom_target(fuzz-targets)
endif()

function(tessarin_fuzz)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS;SEEDS" ${ARGN})
    if(NOT ARG_NAME OR NOT ARG_SOURCES OR NOT ARG_SEEDS)
        message(FATAL_ERROR "tessarin_fuzz needs NAME, SOURCES and SEEDS")
    endif()
    if(NOT TESSARIN_FUZZ AND NOT TESSARIN_BUILD_TESTS)
        return()
    endif()

    set(seeds "")
    foreach(seed IN LISTS ARG_SEEDS)
        cmake_path(ABSOLUTE_PATH seed BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
        if(NOT EXISTS "${seed}")
            message(FATAL_ERROR "tessarin_fuzz(${ARG_NAME}): no seed at ${seed}")
        endif()
        list(APPEND seeds "${seed}")
    endforeach()

    add_executable(${ARG_NAME} ${ARG_SOURCES})
    set_target_properties(${ARG_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
    target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS})
    add_dependencies(fuzz-targets ${ARG_NAME})

    if(TESSARIN_FUZZ)
        target_link_libraries(${ARG_NAME} PRIVATE ${TESSARIN_AFL_DRIVER})
        set(corpus ${PROJECT_BINARY_DIR}/fuzz/seeds/${ARG_NAME})
        string(REPLACE ";" "|" seed_list "${seeds}")
        add_custom_command(TARGET ${ARG_NAME} POST_BUILD
            COMMAND ${CMAKE_COMMAND} "-DOUT=${corpus}" "-DSEEDS=${seed_list}" -P ${PROJECT_SOURCE_DIR}/cmake/FuzzSeeds.cmake
            VERBATIM)
    else()
        target_link_libraries(${ARG_NAME} PRIVATE tessarin_fuzz_driver)
        add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME} ${seeds})
        set_tests_properties(${ARG_NAME} PROPERTIES
            TIMEOUT 120 LABELS fuzz ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
endfunction()
