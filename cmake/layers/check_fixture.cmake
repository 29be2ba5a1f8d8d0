# Runs the layering check over the planted tree and wants it to fail with exactly the
# expected report. Run with -DCHECKER= -DROOT= -DTABLE= -DAREAS= -DEXPECTED=.
execute_process(COMMAND ${CHECKER} ${ROOT} ${TABLE} ${AREAS} OUTPUT_VARIABLE report RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)
if(NOT status EQUAL 1)
    message(FATAL_ERROR "the check should fail on the planted includes, but it ended with ${status}:\n${report}")
endif()
if(NOT report STREQUAL expected)
    message(FATAL_ERROR "the check reported\n${report}\nbut should report\n${expected}")
endif()
message(STATUS "every planted include was refused:\n${report}")
