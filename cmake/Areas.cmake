# One line declares an area's library, one line its tests.
#
#   engine_area(vellomar_base_json DEPS vellomar_base)   # *.cpp of this folder
#   engine_area_tests(vellomar_base_json)                # tests/*.cpp of this folder
#   app_area(app_platform_state DEPS Qt6::Core)
#   app_area_tests(app_platform_state)
#
# Sources are the .cpp files of the area's own folder (subfolders other than tests/ may be
# listed with SUBDIRS). Includes are written from the repository root:
#   #include "engine/base/json/reader.h"
# Engine areas build without Qt, with hidden symbols and with reproducible floating point;
# app areas build with Qt's moc.

set(TESSARIN_TEST_TIMEOUT 300 CACHE STRING "Seconds one test may run")

function(_tessarin_area_sources out)
    cmake_parse_arguments(ARG "" "" "SUBDIRS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(sub IN LISTS ARG_SUBDIRS)
        file(GLOB more CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.h)
        list(APPEND sources ${more})
    endforeach()
    set(${out} ${sources} ${headers} PARENT_SCOPE)
endfunction()

# moc's step only re-runs for the headers it saw last time (its other inputs are order-only),
# so a header added to an existing build would go unnoticed. When the set of a target's
# files changes, the step's stamp is removed and it runs again.
function(_tessarin_moc_follows_sources target files)
    set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_files.list)
    set(previous "")
    if(EXISTS ${list_file})
        file(READ ${list_file} previous)
    endif()
    if(NOT previous STREQUAL files)
        file(WRITE ${list_file} "${files}")
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
endfunction()

function(_tessarin_add_library target kind)
    cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;SUBDIRS" ${ARGN})
    # What the layering check needs to know of the area: its folder and what it declares.
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(JOIN " " deps ${ARG_DEPS})
    string(JOIN " " private_deps ${ARG_PRIVATE_DEPS})
    set_property(GLOBAL APPEND PROPERTY TESSARIN_AREA_LINES
        "area ${target} ${folder}" "deps ${target} ${deps}" "private ${target} ${private_deps}")
    _tessarin_area_sources(sources SUBDIRS ${ARG_SUBDIRS})
    list(FILTER sources INCLUDE REGEX "\\.(cpp|c)$")
    if(sources)
        add_library(${target} STATIC)
        _tessarin_area_sources(all SUBDIRS ${ARG_SUBDIRS})
        target_sources(${target} PRIVATE ${all})
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
        set(scope PUBLIC)
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} INTERFACE ${ARG_DEPS})
        set(scope INTERFACE)
    endif()
    if(kind STREQUAL "engine")
        if(sources)
            target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
            set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
        endif()
        set_property(GLOBAL APPEND PROPERTY TESSARIN_ENGINE_AREAS ${target})
    else()
        if(sources)
            set_target_properties(${target} PROPERTIES AUTOMOC ON)
            _tessarin_moc_follows_sources(${target} "${all}")
        endif()
        target_link_libraries(${target} ${scope} Qt6::Core)
        set_property(GLOBAL APPEND PROPERTY TESSARIN_APP_AREAS ${target})
    endif()
endfunction()

function(engine_area target)
    _tessarin_add_library(${target} engine ${ARGN})
endfunction()

function(app_area target)
    _tessarin_add_library(${target} app ${ARGN})
endfunction()

function(_tessarin_add_tests area kind)
    if(NOT TESSARIN_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
    set(exe ${area}_tests)
    add_executable(${exe} ${sources})
    set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
    target_link_libraries(${exe} PRIVATE ${area} ${ARG_DEPS} GTest::gmock)
    if(kind STREQUAL "engine")
        target_link_libraries(${exe} PRIVATE tessarin_test_main)
        target_compile_options(${exe} PRIVATE -ffp-contract=off)
    else()
        set_target_properties(${exe} PROPERTIES AUTOMOC ON)
        _tessarin_moc_follows_sources(${exe} "${sources}")
        target_link_libraries(${exe} PRIVATE tessarin_test_qt_main Qt6::Test)
        target_compile_options(${exe} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/qt_printers.h)
    endif()
    gtest_discover_tests(${exe}
        TEST_PREFIX "${area}."
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES TIMEOUT ${TESSARIN_TEST_TIMEOUT} LABELS ${kind}
                   ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

function(engine_area_tests area)
    _tessarin_add_tests(${area} engine ${ARGN})
endfunction()

function(app_area_tests area)
    _tessarin_add_tests(${area} app ${ARGN})
endfunction()

# A developer tool: one executable in build/bin from the .cpp files of its folder.
function(tessarin_tool name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(JOIN " " deps ${ARG_DEPS})
    set_property(GLOBAL APPEND PROPERTY TESSARIN_AREA_LINES "area ${name} ${folder}" "deps ${name} ${deps}")
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# A Google Benchmark program in build/bench.
function(tessarin_bench name)
    if(NOT TESSARIN_BUILD_BENCH)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
    set_property(GLOBAL APPEND PROPERTY TESSARIN_BENCHES ${name})
endfunction()
