# The game's web page (the `web` preset): `cmake --build --preset web --target
# web_page` (or `make web`) fills SR_WEB_PAGE_DIR with
#   index.html, squadrun.js, squadrun.wasm, squadrun.data (the packed assets),
#   manifest.webmanifest, icons/, sw.js (the offline cache) and version.json
#   (the files with their sizes, for the loading bar), written by finish-page.mjs
# Included from src/app/CMakeLists.txt, where sr_app is defined.

set(SR_WEB_PAGE_DIR ${PROJECT_SOURCE_DIR}/build/web CACHE PATH "Where `make web` puts the page")
set(sr_page_src ${PROJECT_SOURCE_DIR}/web)
set(sr_stage ${CMAKE_BINARY_DIR}/web-assets)

# The label font cut to the characters the atlas holds, kerning kept: printable
# ASCII and the characters that SdfFont.cpp lists in kExtraCharacters and
# kSymbols, read from there so that a character added to the atlas is never
# missing from the page's font.
find_program(SR_SYSTEM_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(sr_font_source /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(sr_font ${sr_stage}/font/DejaVuSans-Bold.ttf)
set(sr_atlas_source ${PROJECT_SOURCE_DIR}/src/platform/render/SdfFont.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sr_atlas_source})
file(READ ${sr_atlas_source} sr_atlas_code)
set(sr_font_unicodes U+0020-007E)
foreach(list_name kExtraCharacters kSymbols)
  if(NOT sr_atlas_code MATCHES "${list_name} = {([^}]*)}")
    message(FATAL_ERROR "no ${list_name} in ${sr_atlas_source} to cut the page's font by")
  endif()
  string(REGEX MATCHALL "0x[0-9a-fA-F]+" sr_characters "${CMAKE_MATCH_1}")
  foreach(character IN LISTS sr_characters)
    string(REPLACE "0x" "U+" character ${character})
    list(APPEND sr_font_unicodes ${character})
  endforeach()
endforeach()
list(JOIN sr_font_unicodes "," sr_font_unicodes)
add_custom_command(OUTPUT ${sr_font}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${sr_stage}/font
  COMMAND ${SR_SYSTEM_PYTHON} -m fontTools.subset ${sr_font_source}
    --unicodes=${sr_font_unicodes}
    --layout-features=kern --no-hinting --name-IDs= --output-file=${sr_font}
  DEPENDS ${sr_font_source} ${sr_atlas_source}
  COMMENT "Cutting the label font to the game's characters")

# The glyphs of the first screen, baked ahead by the page's own code under
# node, so that the first frame bakes none (the rest are baked as text shows
# them): the words, the money and gem counts with every digit, the level's
# numbers, the settings gear and the steering hint's hand. A glyph left out
# here is baked as the text shows it, as before.
set(sr_first_glyphs "LEVEL START DRAG TO STEER $0123456789 ◆⚙☝")
set(sr_baked_glyphs ${sr_stage}/font/first-glyphs.bin)
add_executable(sr_bake_glyphs ${sr_page_src}/BakeGlyphs.cpp)
target_link_libraries(sr_bake_glyphs PRIVATE sr_render sr_node_program sr_warnings)
add_custom_command(OUTPUT ${sr_baked_glyphs}
  COMMAND node --no-experimental-fetch $<TARGET_FILE:sr_bake_glyphs> ${sr_font}
    "${sr_first_glyphs}" ${sr_baked_glyphs}
  DEPENDS sr_bake_glyphs ${sr_font}
  COMMENT "Baking the first screen's glyphs"
  VERBATIM)

# The assets the game scene needs (the showcase scene stays out), staged as the
# page ships them (stage-assets.mjs: JSON and shaders without layout or
# comments; a file no longer listed leaves the stage).
file(GLOB_RECURSE sr_page_assets CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/assets
  ${PROJECT_SOURCE_DIR}/assets/materials/*.json
  ${PROJECT_SOURCE_DIR}/assets/resources/*.json
  ${PROJECT_SOURCE_DIR}/assets/shaders/*
  ${PROJECT_SOURCE_DIR}/assets/scenes/game.json)
list(SORT sr_page_assets)
list(JOIN sr_page_assets "\n" sr_asset_lines)
file(CONFIGURE OUTPUT ${sr_stage}/assets.txt CONTENT "${sr_asset_lines}\n")
list(TRANSFORM sr_page_assets PREPEND ${PROJECT_SOURCE_DIR}/assets/ OUTPUT_VARIABLE sr_asset_sources)
set(sr_staged ${sr_stage}/assets.stamp)
add_custom_command(OUTPUT ${sr_staged}
  COMMAND node ${sr_page_src}/stage-assets.mjs ${PROJECT_SOURCE_DIR}/assets ${sr_stage}/assets
    ${sr_stage}/assets.txt
  COMMAND ${CMAKE_COMMAND} -E touch ${sr_staged}
  DEPENDS ${sr_asset_sources} ${sr_stage}/assets.txt ${sr_page_src}/stage-assets.mjs
  COMMENT "Staging the page's assets")
# squadrun.data: the staged assets, the font and its glyphs baked ahead, one
# file after another; load-assets.js, put before the game's script, makes them
# its files in the browser.
set(sr_pack ${SR_WEB_PAGE_DIR}/squadrun.data)
set(sr_pack_script ${sr_stage}/load-assets.js)
add_custom_command(OUTPUT ${sr_pack} ${sr_pack_script}
  COMMAND node ${sr_page_src}/pack-assets.mjs ${sr_pack} ${sr_pack_script}
    ${sr_page_src}/load-assets.js /assets=${sr_stage}/assets
    /assets/fonts/DejaVuSans-Bold.ttf=${sr_font} /assets/fonts/first-glyphs.bin=${sr_baked_glyphs}
  DEPENDS ${sr_staged} ${sr_font} ${sr_baked_glyphs} ${sr_page_src}/pack-assets.mjs
    ${sr_page_src}/load-assets.js
  COMMENT "Packing the page's assets")
add_custom_target(web_assets DEPENDS ${sr_pack} ${sr_pack_script})

# compile-hints.js, put first in squadrun.js, holds the comment that asks the
# browser to compile all of the script's functions while it downloads, on a
# thread of its own, instead of each on the page's thread at its first call:
# nearly all are called between the download and the first frame.
add_executable(squadrun_page WebMain.cpp)
target_link_libraries(squadrun_page PRIVATE sr_app sr_warnings)
add_dependencies(squadrun_page web_assets)
set_target_properties(squadrun_page PROPERTIES
  OUTPUT_NAME squadrun
  SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${SR_WEB_PAGE_DIR}
  LINK_DEPENDS "${sr_pack_script};${sr_page_src}/compile-hints.js")
target_link_options(squadrun_page PRIVATE
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_squadrun_dump,_squadrun_element_rect,_squadrun_frames
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -sINITIAL_MEMORY=33554432
  -Wl,--wrap=strtod
  "SHELL:--extern-pre-js ${sr_page_src}/compile-hints.js"
  "SHELL:--pre-js ${sr_pack_script}")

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

# The label font's glyphs are baked at every start in a browser (there is no
# cache file to read the atlas from): the baker, its distance fields and
# stb_truetype keep -O2, which halves that part of the start.
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/platform/render/SdfFont.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/render/SdfFontField.cpp
  TARGET_DIRECTORY sr_render PROPERTIES COMPILE_OPTIONS -O2)
