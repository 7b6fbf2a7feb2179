# The player for web pages, built with Emscripten: the window, the scenes and the OpenGL back end
# of src/ui on WebGL through Emscripten's fixed-function emulation, with the browser platform of
# src/ui/web in place of GLUT. Writes rpgplay.js and rpgplay.wasm into the build folder.
file(GLOB web_ui_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/ui/*.cpp
     ${CMAKE_SOURCE_DIR}/src/ui/input/*.cpp ${CMAKE_SOURCE_DIR}/src/ui/renderers/*.cpp
     ${CMAKE_SOURCE_DIR}/src/ui/web/*.cpp)
# The offscreen context and window are the desktop tools' (EGL without a display).
list(FILTER web_ui_sources EXCLUDE REGEX
     "/(glut_[a-z_]+|play|web_main|webgl_compat|offscreen_[a-z_]+)\\.cpp$")
add_library(rpg_ui STATIC ${web_ui_sources})
rpg_layer_headers(rpg_ui src/ui PUBLIC)
target_link_libraries(rpg_ui PUBLIC rpg_scene)
# The drawing code meets WebGL through the stand-ins of this header; the stand-ins themselves
# are built without it.
target_compile_options(rpg_ui PRIVATE -include ${CMAKE_SOURCE_DIR}/src/ui/web/webgl_compat.h)
add_library(rpg_webgl_compat STATIC ${CMAKE_SOURCE_DIR}/src/ui/web/webgl_compat.cpp)

add_executable(rpgplay_web ${CMAKE_SOURCE_DIR}/src/ui/web/web_main.cpp)
target_link_libraries(rpgplay_web PRIVATE rpg_ui rpg_webgl_compat)
set_target_properties(rpgplay_web PROPERTIES OUTPUT_NAME rpgplay SUFFIX .js)
target_link_options(rpgplay_web PRIVATE
  -sLEGACY_GL_EMULATION=1 -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString)
