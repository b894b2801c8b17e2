# web/title_picture.cmake -- the page's preview picture for a shared link: the title screen, as the
# native recorder draws it (frame 400 of the whole show at 800 x 600, the texts all in), made by the
# native build into web_preview/title.jpg (target title_picture); the web build puts it in the site.
# The recorder brings its own X server, so the build needs no display; ffmpeg makes the JPEG.
find_program(TEASER_FFMPEG ffmpeg)
set(title_picture_dir ${PROJECT_BINARY_DIR}/web_preview)
set(title_picture ${title_picture_dir}/title.jpg)
set(title_frame 400)
if(TEASER_FFMPEG)
    add_custom_command(OUTPUT ${title_picture}
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${title_picture_dir}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${title_picture_dir}
        # Frames 0 to 407: the recorder dumps frame 400 among them.
        COMMAND ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy $<TARGET_FILE:teaser_record> --size 800x600
            --length 6.8 --out ${title_picture_dir}/title.mp4 --dump-changes ${title_picture_dir}/frames
            --dump-every ${title_frame}
        COMMAND ${TEASER_FFMPEG} -loglevel error -y -i ${title_picture_dir}/frames/frame_000${title_frame}.ppm
            -q:v 3 ${title_picture}
        WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
        DEPENDS teaser_record ${PROJECT_BINARY_DIR}/tools/asset_pack.stamp ${PROJECT_BINARY_DIR}/tools/asset_paths.stamp
        COMMENT "Recording the title screen for the page's preview picture (web_preview/title.jpg)"
        VERBATIM)
    add_custom_target(title_picture DEPENDS ${title_picture})
    add_dependencies(title_picture asset_pack)
else()
    add_custom_target(title_picture COMMAND ${CMAKE_COMMAND} -E echo "ffmpeg is missing: no preview picture for the page")
endif()
