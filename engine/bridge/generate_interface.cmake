# Turns the bridge's function table into the C header's generated part: one id constant per
# function and the interface fingerprint, a hash of every function's id, module, name,
# argument types and result type. Layout and comments of the table do not change it.
#   cmake -DTABLE=<function_table.def> -DOUTPUT=<vellomar_functions.h> -P generate_interface.cmake

cmake_minimum_required(VERSION 3.25)

set(wire_types U64 U32 F32 Bool Text Bytes OptionalText TextList)
set(result_types Nothing U64 U32 Text Bytes)

file(STRINGS ${TABLE} lines)
set(canonical "")
set(ids "")
set(constants "")
set(line_number 0)
foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^//")
        continue()
    endif()
    if(NOT line MATCHES "^VELLOMAR_FUNCTION\\(([0-9]+), *([a-z]+), *([a-z0-9_]+), *\\(([^)]*)\\), *([A-Za-z0-9]+)\\)$")
        message(FATAL_ERROR "${TABLE}:${line_number}: not a function entry: ${line}")
    endif()
    set(id ${CMAKE_MATCH_1})
    set(module ${CMAKE_MATCH_2})
    set(name ${CMAKE_MATCH_3})
    set(arguments "${CMAKE_MATCH_4}")
    set(result ${CMAKE_MATCH_5})
    if(id IN_LIST ids)
        message(FATAL_ERROR "${TABLE}:${line_number}: the id ${id} is used twice")
    endif()
    list(APPEND ids ${id})
    if(NOT result IN_LIST result_types)
        message(FATAL_ERROR "${TABLE}:${line_number}: unknown result type ${result}")
    endif()
    string(REPLACE " " "" arguments "${arguments}")
    string(REPLACE "," ";" argument_list "${arguments}")
    foreach(type IN LISTS argument_list)
        if(NOT type IN_LIST wire_types)
            message(FATAL_ERROR "${TABLE}:${line_number}: unknown argument type ${type}")
        endif()
    endforeach()
    string(APPEND canonical "${id} ${module} ${name} (${arguments}) ${result}\n")
    string(TOUPPER "VELLOMAR_FUNCTION_${module}_${name}" constant)
    string(APPEND constants "    ${constant} = ${id},\n")
endforeach()
if(NOT canonical MATCHES "^0 bridge api_content_hash \\(\\) U32\n")
    message(FATAL_ERROR "${TABLE}: the first function must be 0, bridge, api_content_hash, (), U32")
endif()

string(SHA256 digest "${canonical}")
string(SUBSTRING ${digest} 0 8 fingerprint)

set(text "/* Generated from engine/bridge/function_table.def by generate_interface.cmake; do not edit.
 * Included by vellomar_bridge.h. */
#pragma once

/* The interface fingerprint: what api_content_hash answers, computed from the function
 * table. An application built against another table expects another value. */
#define VELLOMAR_API_CONTENT_HASH ((int32_t)0x${fingerprint}u)

/* The id of every function, named by its module and name. */
enum {
${constants}};
")
# Written only when it changes, so a table edit that keeps the interface rebuilds nothing.
set(previous "")
if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} previous)
endif()
if(NOT previous STREQUAL text)
    file(WRITE ${OUTPUT} "${text}")
endif()
