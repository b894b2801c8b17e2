# tests/cmake/twins_test.cmake -- the twins' rule (cmake/twins.cmake) on a table of file names.
#
# cmake -DSOURCE_DIR=<sources> -DWORK_DIR=<scratch> -P twins_test.cmake: writes an empty folder of
# the named files into WORK_DIR and checks, for each, which library of which build picks it.
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/twins.cmake)

# name | native (SDL, POSIX, threads, X11) | native over gl11 (no X11) | web | the stepped twins natively
# where each build puts it: logic, render (the GL side) or - (left out).
set(cases
    "clock.cpp|logic|logic|logic|-"
    "display_gl.cpp|render|render|render|-"
    "fsound.cpp|logic|logic|logic|-"
    "sound_device_sdl.cpp|logic|logic|-|-"
    "sound_device_web.cpp|-|-|logic|-"
    "process_posix.cpp|logic|logic|-|-"
    "process_web.cpp|-|-|logic|-"
    "loader_thread.cpp|logic|logic|-|-"
    "loading_thread.cpp|logic|logic|-|-"
    "loading_steps.cpp|-|-|logic|logic"
    "display_check_x11_gl.cpp|render|-|-|-"
    "canvas_web_gl.cpp|-|-|render|-"
    "title_screen_gl.cpp|render|render|render|-"
    "scripted_show.cpp|logic|logic|logic|-"
    "web_page.cpp|logic|logic|logic|-"
    "main.cpp|-|-|-|-")

set(folder ${WORK_DIR}/twins)
file(REMOVE_RECURSE ${folder})
file(MAKE_DIRECTORY ${folder})
foreach(entry IN LISTS cases)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 name)
    file(TOUCH ${folder}/${name})
endforeach()

set(failures 0)
set(builds native gles web steps)
teaser_platform_sources(native_logic native_render PLATFORMS sdl posix thread x11 DIRS ${folder}
    EXCLUDE ${folder}/main.cpp)
teaser_platform_sources(gles_logic gles_render PLATFORMS sdl posix thread DIRS ${folder}
    EXCLUDE ${folder}/main.cpp)
teaser_platform_sources(web_logic web_render PLATFORMS web steps DIRS ${folder} EXCLUDE ${folder}/main.cpp)
teaser_platform_sources(steps_logic steps_render ONLY PLATFORMS steps DIRS ${folder})
foreach(entry IN LISTS cases)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 name)
    set(index 1)
    foreach(build IN LISTS builds)
        list(GET fields ${index} expected)
        math(EXPR index "${index} + 1")
        set(got)
        if(${folder}/${name} IN_LIST ${build}_logic)
            list(APPEND got logic)
        endif()
        if(${folder}/${name} IN_LIST ${build}_render)
            list(APPEND got render)
        endif()
        if(NOT got)
            set(got -)
        endif()
        if(NOT got STREQUAL expected)
            message(SEND_ERROR "${name} in the ${build} build: ${got}, expected ${expected}")
            math(EXPR failures "${failures} + 1")
        endif()
    endforeach()
endforeach()
list(LENGTH cases count)
if(failures EQUAL 0)
    message(STATUS "the twins' rule: ${count} files, each where its suffix says")
endif()
