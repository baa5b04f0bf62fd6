# Sprites: every assets/sprites/**.svg is rasterised at build time to
# ${CMAKE_BINARY_DIR}/assets/sprites/<same path>.png (Assets::generatedRoot()/sprites), at the size
# its width/height give. The SVGs are found by a glob (re-run at each build) so that sprites added
# by artists need no list edit; each PNG is rebuilt only when its SVG changes.
find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: install librsvg2-bin (tools/install-deps.sh)")
endif()

file(GLOB_RECURSE _pepper_svgs CONFIGURE_DEPENDS ${HERE}/sprites/*.svg)
set(_pepper_pngs)
foreach(_svg IN LISTS _pepper_svgs)
  file(RELATIVE_PATH _rel ${HERE}/sprites ${_svg})
  string(REGEX REPLACE "\\.svg$" ".png" _rel_png ${_rel})
  set(_png ${CMAKE_BINARY_DIR}/assets/sprites/${_rel_png})
  get_filename_component(_png_dir ${_png} DIRECTORY)
  add_custom_command(
    OUTPUT ${_png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_png_dir}
    COMMAND ${RSVG_CONVERT} --output=${_png} ${_svg}
    DEPENDS ${_svg}
    COMMENT "Rasterising sprites/${_rel}"
    VERBATIM)
  list(APPEND _pepper_pngs ${_png})
endforeach()

add_custom_target(pepper_sprites ALL DEPENDS ${_pepper_pngs})
list(APPEND ASSET_TARGET_DEPENDS pepper_sprites)

include(${HERE}/audio/audio.cmake)
