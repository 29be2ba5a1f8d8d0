# Runs the real executable on two first starts, each in an empty home of its own: one plain,
# one asked to open a file. The file cannot be opened in this build, so the second start
# must say so, stay on the onboarding guide and leave its database exactly as the plain
# start leaves it.
#   cmake -DTESSARIN=<exe> -DHOME_DIR=<folder> -P smoke_open_file_check.cmake
find_program(SQLITE3 sqlite3 REQUIRED)

# Starts the executable in a fresh home with the given arguments; sets <prefix>_log and
# <prefix>_dump (the text of the database it leaves behind).
function(first_start prefix home)
    file(REMOVE_RECURSE ${home})
    foreach(folder IN ITEMS .config .local/share .cache runtime)
        file(MAKE_DIRECTORY ${home}/${folder})
    endforeach()
    file(CHMOD ${home}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    file(WRITE ${home}/report.pdf "%PDF-1.4\n")

    set(ENV{QT_QPA_PLATFORM} offscreen)
    set(ENV{TESSARIN_SMOKE_EXIT_MS} 2500)
    set(ENV{VELLOMAR_LIB} "")
    set(ENV{HOME} ${home})
    set(ENV{XDG_CONFIG_HOME} ${home}/.config)
    set(ENV{XDG_DATA_HOME} ${home}/.local/share)
    set(ENV{XDG_CACHE_HOME} ${home}/.cache)
    set(ENV{XDG_RUNTIME_DIR} ${home}/runtime)
    set(ENV{QT_LOGGING_RULES} "tessarin.shell.info=true;tessarin.messages.warning=true")
    execute_process(COMMAND ${TESSARIN} ${ARGN} WORKING_DIRECTORY ${home}
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 50)
    message("${out}${err}")
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "tessarin ${ARGN} exited with ${result}")
    endif()

    file(GLOB_RECURSE databases ${home}/*tessarin_local.sqlite)
    list(LENGTH databases count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "expected one local database in ${home}, found: ${databases}")
    endif()
    execute_process(COMMAND ${SQLITE3} ${databases} .dump OUTPUT_VARIABLE dump RESULT_VARIABLE sqlite_result)
    if(NOT sqlite_result EQUAL 0)
        message(FATAL_ERROR "cannot read ${databases}")
    endif()
    set(${prefix}_log "${out}${err}" PARENT_SCOPE)
    set(${prefix}_dump "${dump}" PARENT_SCOPE)
endfunction()

first_start(plain ${HOME_DIR}/plain)
first_start(opened ${HOME_DIR}/opened report.pdf)

if(NOT opened_log MATCHES "Opening documents is not available in this build\\.")
    message(FATAL_ERROR "the start with a file did not say that documents cannot be opened")
endif()
string(REGEX MATCHALL "tessarin\\.shell: Location: [^\n]*" locations "${opened_log}")
if(NOT locations STREQUAL "tessarin.shell: Location: /onboarding")
    message(FATAL_ERROR "the start with a file went to other locations: ${locations}")
endif()
if(NOT opened_dump STREQUAL plain_dump)
    message(FATAL_ERROR "the start with a file changed the database:\n${opened_dump}\nagainst\n${plain_dump}")
endif()
