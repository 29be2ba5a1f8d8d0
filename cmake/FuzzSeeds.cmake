# Gathers a fuzz target's seeds (files and folders, given as SEEDS separated by "|") into
# one flat folder OUT, which afl-fuzz takes as its input corpus. Run by cmake -P after the
# target is built; the folder is rebuilt from scratch each time so removed seeds go too.
if(NOT OUT OR NOT SEEDS)
    message(FATAL_ERROR "FuzzSeeds.cmake needs OUT and SEEDS")
endif()
string(REPLACE "|" ";" seeds "${SEEDS}")
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
set(index 0)
foreach(seed IN LISTS seeds)
    if(IS_DIRECTORY "${seed}")
        file(GLOB_RECURSE files LIST_DIRECTORIES false "${seed}/*")
        list(SORT files)
    else()
        set(files "${seed}")
    endif()
    foreach(file IN LISTS files)
        # Names are numbered: two folders may hold seeds of the same name.
        get_filename_component(name "${file}" NAME)
        math(EXPR index "${index} + 1")
        configure_file("${file}" "${OUT}/${index}-${name}" COPYONLY)
    endforeach()
endforeach()
