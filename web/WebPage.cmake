# The game's web page (the `web` preset): `cmake --build --preset web --target
# web_page` (or `make web`) fills SR_WEB_PAGE_DIR with
#   index.html, squadrun.js, squadrun.wasm, squadrun.data (the packed assets),
#   manifest.webmanifest, icons/, sw.js (the offline cache) and version.json
#   (the files with their sizes, for the loading bar), written by finish-page.mjs
# Included from src/app/CMakeLists.txt, where sr_app is defined.

set(SR_WEB_PAGE_DIR ${PROJECT_SOURCE_DIR}/build/web CACHE PATH "Where `make web` puts the page")
set(sr_page_src ${PROJECT_SOURCE_DIR}/web)
set(sr_stage ${CMAKE_BINARY_DIR}/web-assets)

# The label font cut to the characters the atlas holds (SdfFont.h), kerning kept.
find_program(SR_SYSTEM_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(sr_font_source /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(sr_font ${sr_stage}/assets/fonts/DejaVuSans-Bold.ttf)
add_custom_command(OUTPUT ${sr_font}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${sr_stage}/assets/fonts
  COMMAND ${SR_SYSTEM_PYTHON} -m fontTools.subset ${sr_font_source}
    --unicodes=U+0020-007E,U+00D7,U+00F7,U+25C6,U+2605,U+2665,U+2022,U+2026,U+25B6,U+2212
    --layout-features=kern --no-hinting --output-file=${sr_font}
  DEPENDS ${sr_font_source}
  COMMENT "Cutting the label font to the game's characters")

# The assets the game scene needs (the showcase scene stays out), copied to the
# stage that is packed.
file(GLOB_RECURSE sr_page_assets CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/assets/materials/*.json
  ${PROJECT_SOURCE_DIR}/assets/resources/*.json
  ${PROJECT_SOURCE_DIR}/assets/shaders/*
  ${PROJECT_SOURCE_DIR}/assets/scenes/game.json)
set(sr_staged)
foreach(asset IN LISTS sr_page_assets)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${asset})
  add_custom_command(OUTPUT ${sr_stage}/${relative}
    COMMAND ${CMAKE_COMMAND} -E copy ${asset} ${sr_stage}/${relative}
    DEPENDS ${asset})
  list(APPEND sr_staged ${sr_stage}/${relative})
endforeach()
add_custom_target(web_assets DEPENDS ${sr_staged} ${sr_font})

add_executable(squadrun_page WebMain.cpp)
target_link_libraries(squadrun_page PRIVATE sr_app sr_warnings)
add_dependencies(squadrun_page web_assets)
set_target_properties(squadrun_page PROPERTIES
  OUTPUT_NAME squadrun
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${SR_WEB_PAGE_DIR}
  LINK_DEPENDS "${sr_staged};${sr_font}")
target_link_options(squadrun_page PRIVATE
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_squadrun_dump,_squadrun_element_rect,_squadrun_frames
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -sINITIAL_MEMORY=33554432
  --preload-file ${sr_stage}/assets@/assets)

# The page's own files, then the list of files with their sizes and a version
# that the loading bar and the offline cache read.
set(sr_page_files index.html manifest.webmanifest icons/icon-192.png icons/icon-512.png
  icons/icon-maskable-512.png)
set(sr_page_outputs)
foreach(file IN LISTS sr_page_files)
  add_custom_command(OUTPUT ${SR_WEB_PAGE_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${sr_page_src}/${file} ${SR_WEB_PAGE_DIR}/${file}
    DEPENDS ${sr_page_src}/${file})
  list(APPEND sr_page_outputs ${SR_WEB_PAGE_DIR}/${file})
endforeach()
add_custom_target(web_page ALL
  COMMAND node ${sr_page_src}/finish-page.mjs ${SR_WEB_PAGE_DIR}
  DEPENDS squadrun_page ${sr_page_outputs} ${sr_page_src}/finish-page.mjs ${sr_page_src}/sw.js
  COMMENT "Writing the page's version and file list")
