# The browser build (emscripten): the libraries scripts/build-web-deps.sh compiled from
# Debian's source packages, under the names the desktop build finds them by, and the page.

set(TUMBRIX_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps.cmake"
    CACHE FILEPATH "Where scripts/build-web-deps.sh wrote its libraries' folders")
if(NOT EXISTS "${TUMBRIX_WEB_DEPS}")
  message(FATAL_ERROR "web: run scripts/build-web-deps.sh first (no ${TUMBRIX_WEB_DEPS})")
endif()
include("${TUMBRIX_WEB_DEPS}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TUMBRIX_WEB_DEPS}")

# A static library of one of the prefixes, by file name.
function(web_library var file)
  foreach(prefix ${TUMBRIX_WEB_PREFIXES})
    if(EXISTS "${prefix}/lib/${file}")
      set(${var} "${prefix}/lib/${file}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "web: ${file} is in none of the web libraries' folders")
endfunction()

function(web_target name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  foreach(file ${ARGN})
    web_library(path ${file})
    target_link_libraries(${name} INTERFACE "${path}")
    get_filename_component(lib "${path}" DIRECTORY)
    get_filename_component(prefix "${lib}" DIRECTORY)
    target_include_directories(${name} SYSTEM INTERFACE "${prefix}/include")
    if(EXISTS "${prefix}/include/SDL2")
      target_include_directories(${name} SYSTEM INTERFACE "${prefix}/include/SDL2")
    endif()
  endforeach()
endfunction()

web_target(tumbrix_box2d libbox2d.a)
web_target(PkgConfig::SQLITE libsqlite3.a)
web_target(PkgConfig::SDL2 libSDL2_ttf.a libSDL2_mixer.a libSDL2_image.a libharfbuzz.a
           libfreetype.a libSDL2.a)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
foreach(prefix ${TUMBRIX_WEB_PREFIXES})
  if(EXISTS "${prefix}/include/nlohmann/json.hpp")
    target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${prefix}/include")
  endif()
endforeach()

# libc++ 13 lacks some of C++20: one header fills the gaps, in every file.
# (Its coroutines are the experimental ones, which clang 14 takes with a warning.)
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/base/std_compat.h"
                    -fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# The font with only the glyphs the game's texts use (the whole CJK face is 5 MB).
find_program(TUMBRIX_FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(TUMBRIX_WEB_FONT_SOURCE "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
    CACHE FILEPATH "The font the page's font is cut from")

# The page: index.html, index.js, index.wasm and index.data (the tables and the font) in
# ${CMAKE_BINARY_DIR}/site.
function(tumbrix_web_page target)
  set(site "${CMAKE_BINARY_DIR}/site")
  set(web "${CMAKE_SOURCE_DIR}/src/platform/web")
  set(font "${CMAKE_BINARY_DIR}/font/wqy-microhei.ttc")
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/*")
  file(GLOB_RECURSE text_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/*.cpp"
       "${CMAKE_SOURCE_DIR}/src/*.h")
  add_custom_command(
    OUTPUT "${font}"
    COMMAND "${TUMBRIX_FONT_PYTHON}" "${CMAKE_SOURCE_DIR}/scripts/subset-font.py"
            "${TUMBRIX_WEB_FONT_SOURCE}" "${font}" "${CMAKE_SOURCE_DIR}/data"
            "${CMAKE_SOURCE_DIR}/src"
    DEPENDS "${CMAKE_SOURCE_DIR}/scripts/subset-font.py" ${data_files} ${text_files}
    COMMENT "Cutting the font down to the game's glyphs")
  add_custom_target(web_font DEPENDS "${font}")
  add_dependencies(${target} web_font)

  # SDL's audio needs these two library functions; CMake would mangle the '$' on a command
  # line, so they go through a response file.
  file(WRITE "${CMAKE_BINARY_DIR}/web-link.rsp"
       "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']\n")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html"
                        RUNTIME_OUTPUT_DIRECTORY "${site}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${web}/shell.html"
               "${web}/pre.js" "${font}" ${data_files})
  target_link_options(${target} PRIVATE
    "@${CMAKE_BINARY_DIR}/web-link.rsp"
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web -sMINIFY_HTML=0
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_tumbrixPageState,_tumbrixBack
    -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,addRunDependency,removeRunDependency
    -lidbfs.js
    "SHELL:--shell-file ${web}/shell.html" "SHELL:--pre-js ${web}/pre.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
    "SHELL:--preload-file ${font}@/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")
endfunction()
