# Box2D for the engine layer, as the target `tumbrix_box2d`.
#
# Debian's Box2D 2.4.1 reads the clock about ninety times in every world step to fill a profile
# this game never reads. scripts/install-deps.sh fetches Debian's source package of the same
# version into build/deps/box2d; it is built here with Debian's own patches (already applied by
# dpkg-source) plus cmake/patches/box2d-no-timer.patch, and linked statically. The results are
# the same; only the clock reads go. Without the source the system library is used.

set(TUMBRIX_BOX2D_SOURCE "${CMAKE_SOURCE_DIR}/build/deps/box2d"
    CACHE PATH "Box2D source package to build with its step timers off")
set(box2d_patch "${CMAKE_SOURCE_DIR}/cmake/patches/box2d-no-timer.patch")
set(box2d_tree "${CMAKE_BINARY_DIR}/box2d-patched")

if(EXISTS "${TUMBRIX_BOX2D_SOURCE}/src/dynamics/b2_world.cpp")
  # A fresh patched copy whenever the source or the patch changes.
  file(SHA256 "${box2d_patch}" patch_hash)
  file(READ "${TUMBRIX_BOX2D_SOURCE}/.debian-version" source_version)
  string(STRIP "${source_version}" source_version)
  set(stamp "${source_version} ${patch_hash}")
  set(stamp_file "${box2d_tree}/.patched")
  set(have "")
  if(EXISTS "${stamp_file}")
    file(READ "${stamp_file}" have)
  endif()
  if(NOT have STREQUAL stamp)
    file(REMOVE_RECURSE "${box2d_tree}")
    file(COPY "${TUMBRIX_BOX2D_SOURCE}/src" "${TUMBRIX_BOX2D_SOURCE}/include"
         DESTINATION "${box2d_tree}")
    execute_process(COMMAND patch -p1 -s -i "${box2d_patch}"
                    WORKING_DIRECTORY "${box2d_tree}" RESULT_VARIABLE patched)
    if(NOT patched EQUAL 0)
      message(FATAL_ERROR "box2d: ${box2d_patch} does not apply to ${TUMBRIX_BOX2D_SOURCE}")
    endif()
    file(WRITE "${stamp_file}" "${stamp}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${box2d_patch}"
               "${TUMBRIX_BOX2D_SOURCE}/.debian-version")

  file(GLOB box2d_sources "${box2d_tree}/src/*/*.cpp")
  add_library(tumbrix_box2d STATIC ${box2d_sources})
  target_include_directories(tumbrix_box2d SYSTEM PUBLIC "${box2d_tree}/include"
                             PRIVATE "${box2d_tree}/src")
  target_compile_definitions(tumbrix_box2d PRIVATE B2_NO_TIMER)
  # Built the way Debian builds it, whatever this build's own flags: optimised, no sanitizers
  # (the library is not ours to check), its own warnings quiet.
  target_compile_options(tumbrix_box2d PRIVATE -O2 -fno-sanitize=all -w)
  set_target_properties(tumbrix_box2d PROPERTIES CXX_STANDARD 11 POSITION_INDEPENDENT_CODE ON)
  message(STATUS "box2d: Debian source ${source_version}, step timers off")
else()
  find_package(box2d REQUIRED)
  add_library(tumbrix_box2d INTERFACE)
  target_link_libraries(tumbrix_box2d INTERFACE box2d::box2d)
  message(STATUS "box2d: system library (run scripts/install-deps.sh for the timer-free build)")
endif()
