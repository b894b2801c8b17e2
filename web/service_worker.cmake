# web/service_worker.cmake -- writes the site's service worker for this build: run by the web build
# (cmake -P) once everything else is in the site folder.
#
#   cmake -DSITE=<site folder> -DTEMPLATE=web/service_worker.js -P web/service_worker.cmake
#
# Every file of the site but the worker itself goes into its list with its SHA-256; the build's id
# is a hash of that list, so any changed file (the pack, a program, the page) makes a new id, a new
# worker and a new cache in the browsers that kept the show. The worker is written only when it
# changes, so a build that changes nothing keeps it, and the browsers their cache.
if(NOT IS_DIRECTORY "${SITE}" OR NOT EXISTS "${TEMPLATE}")
    message(FATAL_ERROR "usage: cmake -DSITE=<site folder> -DTEMPLATE=<service_worker.js> -P service_worker.cmake")
endif()
get_filename_component(worker_name "${TEMPLATE}" NAME)
file(GLOB_RECURSE names LIST_DIRECTORIES false RELATIVE "${SITE}" "${SITE}/*")
list(SORT names)
set(listing "")
set(TEASER_SITE_FILES "")
foreach(name IN LISTS names)
    # Not the worker, nor a file a tool or an editor leaves (hidden, partial).
    if(name STREQUAL worker_name OR name MATCHES "(^|/)\\." OR name MATCHES "\\.(part|tmp)$")
        continue()
    endif()
    file(SHA256 "${SITE}/${name}" hash)
    string(APPEND listing "${name} ${hash}\n")
    string(APPEND TEASER_SITE_FILES "    \"${name}\": \"${hash}\",\n")
endforeach()
string(SHA256 build_hash "${listing}")
string(SUBSTRING "${build_hash}" 0 16 TEASER_BUILD_ID)
configure_file("${TEMPLATE}" "${SITE}/${worker_name}" @ONLY)
message(STATUS "The service worker of build ${TEASER_BUILD_ID}: ${SITE}/${worker_name}")
