# Runs the real executable on a first start: an empty home of its own, offscreen, quitting
# by itself shortly after its first frame. It must exit 0 and land on the onboarding guide.
#   cmake -DTESSARIN=<exe> -DHOME_DIR=<folder> -P smoke_check.cmake
file(REMOVE_RECURSE ${HOME_DIR})
foreach(folder IN ITEMS .config .local/share .cache runtime)
    file(MAKE_DIRECTORY ${HOME_DIR}/${folder})
endforeach()
file(CHMOD ${HOME_DIR}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{TESSARIN_SMOKE_EXIT_MS} 1500)
set(ENV{VELLOMAR_LIB} "")
set(ENV{HOME} ${HOME_DIR})
set(ENV{XDG_CONFIG_HOME} ${HOME_DIR}/.config)
set(ENV{XDG_DATA_HOME} ${HOME_DIR}/.local/share)
set(ENV{XDG_CACHE_HOME} ${HOME_DIR}/.cache)
set(ENV{XDG_RUNTIME_DIR} ${HOME_DIR}/runtime)
set(ENV{QT_LOGGING_RULES} "tessarin.shell.info=true")

execute_process(COMMAND ${TESSARIN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 50)
message("${out}${err}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "tessarin exited with ${result}")
endif()
if(NOT "${out}${err}" MATCHES "tessarin.shell: Location: /onboarding\n")
    message(FATAL_ERROR "tessarin did not land on the onboarding location")
endif()

# The first start created the local database in the application data folder, at the current
# schema, with every table; nothing of the app's own is written into the Documents folder.
set(database ${HOME_DIR}/.local/share/tessarin/tessarin_local.sqlite)
if(NOT EXISTS ${database})
    message(FATAL_ERROR "the first start did not create ${database}")
endif()
if(EXISTS ${HOME_DIR}/Documents/tessarin_local.sqlite)
    message(FATAL_ERROR "the first start wrote a database into the Documents folder")
endif()
find_program(SQLITE3 sqlite3 REQUIRED)
execute_process(COMMAND ${SQLITE3} ${database}
    "PRAGMA user_version; SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'; PRAGMA integrity_check;"
    OUTPUT_VARIABLE answers RESULT_VARIABLE sqlite_result)
if(NOT sqlite_result EQUAL 0 OR NOT answers STREQUAL "19\n19\nok\n")
    message(FATAL_ERROR "the new database is not as expected: ${answers}")
endif()
