# Changes the function table in fixtures and checks what the generated fingerprint does:
# every change of an id, module, name, argument type or result type gives a new value;
# comments and spacing keep it; a malformed table stops the build.
#   cmake -DTABLE=<def> -DGENERATOR=<generate_interface.cmake> -DBUILT=<generated header>
#         -DWORK=<scratch folder> -P check_fingerprint.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(READ ${TABLE} table)

# Generates the header of a table text and answers its fingerprint, or FAILED.
function(fingerprint_of text out)
    string(MD5 name "${text}")
    file(WRITE ${WORK}/${name}.def "${text}")
    execute_process(COMMAND ${CMAKE_COMMAND} -DTABLE=${WORK}/${name}.def -DOUTPUT=${WORK}/${name}.h -P ${GENERATOR}
        RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    if(NOT result EQUAL 0)
        set(${out} FAILED PARENT_SCOPE)
        return()
    endif()
    file(READ ${WORK}/${name}.h header)
    if(NOT header MATCHES "#define VELLOMAR_API_CONTENT_HASH \\(\\(int32_t\\)(0x[0-9a-f]+)u\\)")
        message(FATAL_ERROR "no fingerprint in the header of ${WORK}/${name}.def")
    endif()
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# Replaces one piece of the table, which must be there.
function(changed_table from to out)
    string(FIND "${table}" "${from}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the fixture expects \"${from}\" in the table")
    endif()
    string(REPLACE "${from}" "${to}" text "${table}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

fingerprint_of("${table}" original)
if(original STREQUAL FAILED)
    message(FATAL_ERROR "the real table does not generate")
endif()
file(READ ${BUILT} built)
if(NOT built MATCHES "${original}u")
    message(FATAL_ERROR "the built header does not carry the table's fingerprint ${original}")
endif()

set(seen ${original})
foreach(change IN ITEMS
        "doc_caret, (U64, Text, U32)|doc_caret, (U64, Text, U64)"
        "undo_state, (U64), Text|undo_state, (U64), Bytes"
        "after_edit, (U64)|after_edits, (U64)"
        "(1, edit, after_edit|(1, viewer, after_edit"
        "(27, edit, undo_state|(28, edit, undo_state"
        "(2, edit, close_session, (U64), Nothing)|(2, edit, close_session, (), Nothing)"
        "undo_state, (U64), Text)|undo_state, (U64), Text)\nVELLOMAR_FUNCTION(40, edit, extra, (U64), Text)")
    string(REPLACE "|" ";" parts "${change}")
    list(GET parts 0 from)
    list(GET parts 1 to)
    changed_table("${from}" "${to}" text)
    fingerprint_of("${text}" value)
    if(value STREQUAL FAILED)
        message(FATAL_ERROR "the table changed by ${change} does not generate")
    endif()
    if(value IN_LIST seen)
        message(FATAL_ERROR "the table changed by ${change} keeps the fingerprint ${value}")
    endif()
    list(APPEND seen ${value})
endforeach()

# Layout alone keeps the fingerprint.
changed_table("VELLOMAR_FUNCTION(3, edit, comments, (U64), Text)"
    "// a note\n   VELLOMAR_FUNCTION(3,  edit, comments, ( U64 ),  Text)  \n" text)
fingerprint_of("${text}" value)
if(NOT value STREQUAL original)
    message(FATAL_ERROR "comments and spacing changed the fingerprint to ${value}")
endif()

# Malformed tables are refused.
foreach(change IN ITEMS
        "(U64, Text, U32), Text)|(U64, Text, U31), Text)"
        "undo_state, (U64), Text|undo_state, (U64), Txt"
        "VELLOMAR_FUNCTION(3, |VELLOMAR_FUNCTION(2, "
        "VELLOMAR_FUNCTION(0, bridge, api_content_hash|VELLOMAR_FUNCTION(0, bridge, api_hash"
        "VELLOMAR_FUNCTION(5, |VELLOMAR_FUNCTON(5, ")
    string(REPLACE "|" ";" parts "${change}")
    list(GET parts 0 from)
    list(GET parts 1 to)
    changed_table("${from}" "${to}" text)
    fingerprint_of("${text}" value)
    if(NOT value STREQUAL FAILED)
        message(FATAL_ERROR "the table changed by ${change} was accepted")
    endif()
endforeach()
message(STATUS "fingerprint ${original}: every change seen")
