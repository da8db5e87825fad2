# The browser build (emscripten, WebGL 2): the game target only, from the same sources as the
# desktop, with the browser's back ends in place of SDL, SQLite, FreeType and libpng.
# NOTE: emscripten's -sUSE_* ports download sources, so everything here comes from Debian or from
# headers emscripten itself ships.

find_program(LANES_NODE node REQUIRED)
set(LANES_WEB_SHELL ${CMAKE_SOURCE_DIR}/app/web)

# Header-only use of Debian's fmt, nlohmann-json and glm: a folder holding just those three, so
# that no other host header can shadow emscripten's own.
set(LANES_WEB_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${LANES_WEB_HOST_HEADERS})
foreach(lib fmt nlohmann glm)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "/usr/include/${lib} is missing; run scripts/install-deps.sh --web")
  endif()
  file(CREATE_LINK /usr/include/${lib} ${LANES_WEB_HOST_HEADERS}/${lib} SYMBOLIC)
endforeach()

add_library(lanes_options INTERFACE)
target_include_directories(lanes_options INTERFACE
  ${CMAKE_SOURCE_DIR}/src/platform/web/compat ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
target_include_directories(lanes_options SYSTEM INTERFACE ${LANES_WEB_HOST_HEADERS})
target_compile_features(lanes_options INTERFACE cxx_std_20)
# clang 14 warns of overloads the desktop compiler accepts, and of the coroutine bridge above.
target_compile_options(lanes_options INTERFACE -Wall -Wextra -Wno-overloaded-virtual -Wno-deprecated-experimental-coroutine
  $<$<BOOL:${LANES_WERROR}>:-Werror>)
target_compile_definitions(lanes_options INTERFACE
  LANES_VERSION="${PROJECT_VERSION}"
  LANES_SOURCE_ASSET_DIR="/assets"
  LANES_BUILD_MANIFEST="/build/BuildManifest.json"
  LANES_WEB=1
  FMT_HEADER_ONLY GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

include(BuildManifest)

# The same modules as the desktop build, less those whose libraries the browser has not.
lanes_library(platform_core      platform/core)
lanes_library(platform_resources platform/resources DEPS platform_core)
lanes_library(platform_object    platform/object    DEPS platform_resources)
lanes_library(platform_scene     platform/scene     DEPS platform_object)
lanes_library(platform_store     platform/store     DEPS platform_core)
lanes_library(platform_tween     platform/tween     DEPS platform_object)
lanes_library(platform_physics   platform/physics   DEPS platform_object)
lanes_library(platform_animation platform/animation DEPS platform_object)
lanes_library(platform_particles platform/particles DEPS platform_physics)
lanes_library(platform_audio     platform/audio     DEPS platform_object)
lanes_library(platform_openal    platform/openal    DEPS platform_audio)
lanes_library(platform_input     platform/input     DEPS platform_object)
lanes_library(platform_render    platform/render    DEPS platform_object)
lanes_library(platform_ui        platform/ui        DEPS platform_render platform_input)
lanes_library(platform_headless  platform/headless  DEPS platform_object)
lanes_library(platform_web       platform/web       DEPS platform_input platform_store)
# stb_image, as emscripten ships it, decodes the PNGs; reading the file is the desktop's code.
target_sources(platform_web PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/image/PngFile.cpp)
target_include_directories(platform_web SYSTEM PRIVATE ${EMSCRIPTEN_ROOT_PATH}/third_party)
# The renderer without FreeType: the browser reads the baked atlas.
file(GLOB_RECURSE gles_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/gles/*.cpp)
list(FILTER gles_sources EXCLUDE REGEX "FreeTypeRasterizer\\.cpp$")
add_library(platform_gles STATIC ${gles_sources})
target_link_libraries(platform_gles PUBLIC lanes_options platform_render platform_ui platform_particles platform_web)
lanes_library(platform_app       platform/app       DEPS platform_scene platform_tween platform_physics
              platform_animation platform_particles platform_audio platform_input platform_render
              platform_ui platform_headless platform_web platform_gles platform_openal)
include(LanesGame)

# The assets the game loads, packed into lanes.data and mounted at /assets; the test fixtures stay out.
set(LANES_WEB_FONT ${CMAKE_SOURCE_DIR}/assets/fonts/Comfortaa-Bold.json)
add_executable(lanes ${CMAKE_SOURCE_DIR}/app/main.cpp ${CMAKE_SOURCE_DIR}/app/web/WebProbe.cpp)
target_link_libraries(lanes PRIVATE lanes_game platform)
add_dependencies(lanes build_manifest)
set_target_properties(lanes PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} SUFFIX ".js")
target_link_options(lanes PRIVATE
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js -lopenal
  "-sEXPORTED_RUNTIME_METHODS=['ccall','FS']"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/tests"
  "SHELL:--preload-file ${LANES_MANIFEST_OUT}@/build/BuildManifest.json")
# The page and its script are ours (the post-link HTML step is not used).
set(page_files)
foreach(page index.html lanes-page.js)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${page}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${LANES_WEB_SHELL}/${page} ${CMAKE_BINARY_DIR}/${page}
    DEPENDS ${LANES_WEB_SHELL}/${page})
  list(APPEND page_files ${CMAKE_BINARY_DIR}/${page})
endforeach()
add_custom_target(web_page ALL DEPENDS ${page_files})

# The browser tests: the build served on 127.0.0.1 and played in headless Chromium (tests/web).
# The report test compares with the desktop build's pilot, so the ci build comes first.
option(LANES_WEB_TESTS "Add the browser tests" ON)
if(LANES_WEB_TESTS)
  enable_testing()
  set(LANES_NATIVE_BINARY ${CMAKE_SOURCE_DIR}/build/ci/lanes CACHE FILEPATH "The desktop build the browser's report is compared with")
  foreach(case menu touch keys report reload pause corrupt nowebgl nostorage)
    add_test(NAME web_${case}
             COMMAND ${LANES_NODE} ${CMAKE_SOURCE_DIR}/tests/web/browser_test.mjs --site ${CMAKE_BINARY_DIR}
                     --case ${case} --native ${LANES_NATIVE_BINARY})
  endforeach()
  set_tests_properties(web_menu web_touch web_keys web_report web_reload web_pause web_corrupt web_nowebgl web_nostorage
                       PROPERTIES TIMEOUT 400)
endif()
