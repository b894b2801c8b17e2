# tests/install/build_package.cmake -- makes the Debian package once for the package tests.
#
# cmake -DCPACK=<cpack> -DBUILD_DIR=<build> -DOUT_DIR=<dir> -P build_package.cmake: brings the
# build up to date, runs `cpack -G DEB` on its configuration into a fresh OUT_DIR and fails unless
# it leaves exactly one .deb there. The tests read that file (ctest fixture "package").
file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR})
# cpack reads CPackConfig.cmake before it builds (its preinstall step), so a change of the CMake
# files would reach the package only on the next run: the build is brought up to date first.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target preinstall RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the build failed (${status})")
endif()
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT_DIR}
    WORKING_DIRECTORY ${BUILD_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cpack -G DEB failed (${status})")
endif()
file(GLOB packages ${OUT_DIR}/*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "cpack left ${count} .deb files in ${OUT_DIR}, not one")
endif()
message(STATUS "package: ${packages}")
