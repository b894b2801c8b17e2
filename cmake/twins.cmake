# cmake/twins.cmake -- the rule by which the build picks the twins of a platform, for every build.
#
# Build-chosen twins: a source whose name ends in a platform's suffix (before _gl when it issues GL
# calls) belongs to the builds that have that platform; every other source belongs to every build.
#   native: _sdl (SDL2, SDL2_mixer), _posix (POSIX, the C library), _thread (a real thread),
#           _x11 (X11, GLX)
#   web:    _web (the browser), _steps (a build without threads: the work in steps between frames)
set(TEASER_PLATFORM_SUFFIXES sdl posix thread x11 web steps)

# teaser_platform_sources(<logic_var> <render_var> PLATFORMS <suffix>... DIRS <folder>... [ONLY]
#                         [EXCLUDE <file>...])
# The .cpp files of the folders that belong to a build with these platforms, by the rule above:
# those issuing GL calls (*_gl.cpp) in <render_var>, the others in <logic_var>. ONLY: just the files
# that carry one of the suffixes. EXCLUDE: files no library holds (each program's own). A folder is
# absolute or relative to the calling CMakeLists.txt's; the files come back as absolute paths.
function(teaser_platform_sources logic_var render_var)
    cmake_parse_arguments(PARSE_ARGV 2 arg "ONLY" "" "PLATFORMS;DIRS;EXCLUDE")
    set(logic)
    set(render)
    # A new file is picked up at the next build; a script (the rule's test) has no next build.
    set(glob_flags CONFIGURE_DEPENDS)
    if(CMAKE_SCRIPT_MODE_FILE)
        set(glob_flags)
    endif()
    foreach(dir IN LISTS arg_DIRS)
        file(GLOB dir_sources ${glob_flags} ${dir}/*.cpp)
        foreach(src IN LISTS dir_sources)
            if(src IN_LIST arg_EXCLUDE)
                continue()
            endif()
            get_filename_component(stem ${src} NAME_WLE)
            string(REGEX REPLACE "_gl$" "" base ${stem})
            set(suffix "")
            if(base MATCHES "_([a-z0-9]+)$" AND CMAKE_MATCH_1 IN_LIST TEASER_PLATFORM_SUFFIXES)
                set(suffix ${CMAKE_MATCH_1})
            endif()
            if(suffix STREQUAL "" AND arg_ONLY)
                continue()
            endif()
            if(NOT suffix STREQUAL "" AND NOT suffix IN_LIST arg_PLATFORMS)
                continue()
            endif()
            if(stem STREQUAL base)
                list(APPEND logic ${src})
            else()
                list(APPEND render ${src})
            endif()
        endforeach()
    endforeach()
    set(${logic_var} ${logic} PARENT_SCOPE)
    set(${render_var} ${render} PARENT_SCOPE)
endfunction()
