# web/web.cmake -- the web build: the show as WebAssembly for a web page, drawing with WebGL 2.
#
# Configured with emcmake (scripts/web.sh does it all). The libraries teaser_logic, gl11,
# teaser_render and teaser_play are the top CMakeLists.txt's, chosen by the twins' rule for this
# build: the drawing code (*_gl.cpp) compiled against gl11/include, the OpenGL 1.1 layer over
# WebGL 2, and the web's twins (*_web.cpp, *_steps.cpp) for the native ones. This file adds the
# programs: web/main_web.cpp, the page's driver of the show, for app/main.cpp.
# The asset pack and the overlay's font come from a native build (TEASER_PACK_DIR), packed into one
# data file that both programs' pages preload; the page's icons are that build's menu icons, and its
# preview picture the title screen as that build's recorder draws it (web/title_picture.cmake).
# service_worker.js keeps the site for play without a network (web/service_worker.cmake).

set(TEASER_PACK_DIR "" CACHE PATH "A native build directory that holds models/, sound/ and fonts/")
if(NOT EXISTS "${TEASER_PACK_DIR}/models" OR NOT EXISTS "${TEASER_PACK_DIR}/fonts/overlay18.bmp")
    message(FATAL_ERROR "TEASER_PACK_DIR must name a native build with the asset pack and the overlay font "
                        "(targets asset_pack and overlay_font); got '${TEASER_PACK_DIR}'")
endif()

# emcc's link step runs node tools, which find Debian's node modules only on NODE_PATH.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# The pack lies in the page's file system, at the root: the working directory.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/platform/data_dir.cpp
    PROPERTIES COMPILE_DEFINITIONS "TEASER_DATA_FROM_PROGRAMS=\"../share/teaser\"")

# The folder to put on a web server: the page, the programs, the data file.
set(web_site ${CMAKE_CURRENT_BINARY_DIR}/site)
file(MAKE_DIRECTORY ${web_site})

set(web_link_options -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS)
foreach(program teaser teaser_accum)
    add_executable(${program} web/main_web.cpp ${${program}_variant_source})
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${web_site})
    # The drivers' kit: the fixed clock, the scripts and the benchmark's procedure for its tests.
    target_link_libraries(${program} PRIVATE teaser_play)
    target_link_options(${program} PRIVATE ${web_link_options})
    teaser_warnings(${program})
endforeach()

# The makers' tools (tools/inspect/, GL-free) as one module for the page's worker: teaser-check and
# teaser-inspect by name, no GL, no window, run in a worker or under node. Their sound device
# measures the music instead of decoding it (a worker has no Web Audio); it comes before
# teaser_logic on the link line, so it stands in for the page's device.
file(GLOB web_inspect_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tools/inspect/*.cpp)
add_library(teaser_inspect STATIC ${web_inspect_sources})
target_link_libraries(teaser_inspect PUBLIC teaser_logic)
teaser_warnings(teaser_inspect)
add_executable(teaser_tools web/tools_main.cpp web/tools_sound_device.cpp)
set_target_properties(teaser_tools PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${web_site})
target_link_libraries(teaser_tools PRIVATE teaser_inspect)
target_link_options(teaser_tools PRIVATE -sMODULARIZE=1 -sEXPORT_NAME=createTeaserTools -sINVOKE_RUN=0
    -sENVIRONMENT=worker,node -sEXIT_RUNTIME=0 -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1
    -sEXPORTED_RUNTIME_METHODS=callMain,FS)
teaser_warnings(teaser_tools)

# One data file for both pages: the pack and the font, preloaded into the page's file system.
find_program(FILE_PACKAGER file_packager PATHS /usr/share/emscripten/tools REQUIRED)
set(web_data ${web_site}/teaser.data)
add_custom_command(OUTPUT ${web_data} ${web_site}/teaser.data.js
    COMMAND ${FILE_PACKAGER} teaser.data --preload ${TEASER_PACK_DIR}/models@/models
        ${TEASER_PACK_DIR}/sound@/sound ${TEASER_PACK_DIR}/fonts@/fonts --js-output=teaser.data.js
    WORKING_DIRECTORY ${web_site}
    DEPENDS ${TEASER_PACK_DIR}/models/terrain.3DS ${TEASER_PACK_DIR}/sound/rage.mp3
        ${TEASER_PACK_DIR}/fonts/overlay18.bmp
    COMMENT "Packing the asset pack for the page (teaser.data)"
    VERBATIM)
# The page itself, hand-written: the one page serves both programs (?variant=accum); its scripts and
# style by role in page/. A shared link's preview picture must be named by its full address for
# some sites that show previews: TEASER_WEB_ADDRESS, the address the site is served at, gives it.
set(TEASER_WEB_ADDRESS "" CACHE STRING "The address the site is served at (https://host/path/), for the preview picture's link")
if(TEASER_WEB_ADDRESS AND NOT TEASER_WEB_ADDRESS MATCHES "/$")
    string(APPEND TEASER_WEB_ADDRESS "/")
endif()
set(preview_picture "${TEASER_WEB_ADDRESS}title.jpg")
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${web_site}/index.html @ONLY)
file(GLOB web_page_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/page/*)
# The tools' worker lies beside the tools' module, which it loads by a relative name.
set(check_worker ${CMAKE_CURRENT_SOURCE_DIR}/web/page/check_worker.js)
list(REMOVE_ITEM web_page_files ${check_worker})
configure_file(${check_worker} ${web_site}/check_worker.js COPYONLY)
foreach(page_file IN LISTS web_page_files)
    get_filename_component(name ${page_file} NAME)
    configure_file(${page_file} ${web_site}/page/${name} COPYONLY)
endforeach()
# The programs' icons, as the native build draws them for the menu entries (target program_icons),
# and each program's web app manifest, which names them for a phone's home screen.
foreach(program teaser teaser_accum)
    set(manifest_icons "")
    foreach(size 48 128 192)
        set(icon ${TEASER_PACK_DIR}/icons/hicolor/${size}x${size}/apps/${program}.png)
        if(EXISTS ${icon})
            configure_file(${icon} ${web_site}/icons/${program}-${size}.png COPYONLY)
            if(manifest_icons)
                string(APPEND manifest_icons ",\n")
            endif()
            string(APPEND manifest_icons
                "    {\"src\": \"icons/${program}-${size}.png\", \"sizes\": \"${size}x${size}\", \"type\": \"image/png\"}")
        else()
            message(WARNING "${icon} is missing (target program_icons of the native build): the page has no icon")
        endif()
    endforeach()
    set(manifest_program ${program})
    if(program STREQUAL "teaser")
        set(manifest_start "")
    else()
        set(manifest_start "?variant=accum")
    endif()
    configure_file(${CMAKE_CURRENT_SOURCE_DIR}/web/app.webmanifest ${web_site}/${program}.webmanifest @ONLY)
endforeach()
# The preview picture: the title screen, as the native recorder draws it (target title_picture).
set(title_picture ${TEASER_PACK_DIR}/web_preview/title.jpg)
if(EXISTS ${title_picture})
    configure_file(${title_picture} ${web_site}/title.jpg COPYONLY)
else()
    message(WARNING "${title_picture} is missing (target title_picture of the native build): a shared link has no picture")
endif()
add_custom_target(web_data ALL DEPENDS ${web_data})

# Last, once everything else is in the site: the service worker that keeps this build's files for
# play without a network, with the build's id and its files' hashes written in. It runs on every
# build (hashing a few megabytes) and rewrites the worker only when a file has changed.
get_property(site_targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
add_custom_target(web_service_worker ALL
    COMMAND ${CMAKE_COMMAND} -DSITE=${web_site} -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/web/service_worker.js
        -P ${CMAKE_CURRENT_SOURCE_DIR}/web/service_worker.cmake
    COMMENT "Writing the service worker with the site's files (service_worker.js)"
    VERBATIM)
# After every target that puts files in the site.
add_dependencies(web_service_worker ${site_targets})
