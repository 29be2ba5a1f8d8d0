# The layering check: every quoted include outside tests against the layer table
# (cmake/layers.txt) and against the DEPS its area declares, as a ctest test. A second test
# runs the check over a small tree of planted wrong includes (tests/data/layers) and wants
# exactly the report it keeps beside them.
#
# Called once at the end of the top-level CMakeLists, when every area has been declared.

function(tessarin_layer_check)
    if(NOT TESSARIN_BUILD_TESTS)
        return()
    endif()
    get_property(lines GLOBAL PROPERTY TESSARIN_AREA_LINES)
    list(JOIN lines "\n" text)
    set(areas_file ${PROJECT_BINARY_DIR}/layers/areas.txt)
    # Written only when it changed, so that a configure run does not make the test stale.
    file(CONFIGURE OUTPUT ${areas_file} CONTENT "${text}\n" @ONLY)

    add_executable(tessarin_check_layers ${PROJECT_SOURCE_DIR}/cmake/layers/check_layers.cpp)
    set_target_properties(tessarin_check_layers PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)

    add_test(NAME layers
        COMMAND tessarin_check_layers ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/cmake/layers.txt ${areas_file})
    set(fixture ${PROJECT_SOURCE_DIR}/tests/data/layers)
    add_test(NAME layers_refuses_planted_includes
        COMMAND ${CMAKE_COMMAND} -DCHECKER=$<TARGET_FILE:tessarin_check_layers> -DROOT=${fixture}
                -DTABLE=${PROJECT_SOURCE_DIR}/cmake/layers.txt -DAREAS=${fixture}/areas.txt
                -DEXPECTED=${fixture}/expected.txt -P ${PROJECT_SOURCE_DIR}/cmake/layers/check_fixture.cmake)
    set_tests_properties(layers layers_refuses_planted_includes PROPERTIES LABELS layers TIMEOUT 60)
endfunction()
