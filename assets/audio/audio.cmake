# Sound effects and music are made at build time from the definitions in this folder:
# - every assets/audio/sfx/<family>.synth.json is rendered by our synthesiser (tools/audio/sfxsynth)
#   to ${CMAKE_BINARY_DIR}/assets/audio/sfx/<family>/<sound>.wav, one file per entry of "sounds";
# - every assets/audio/music/<piece>.json (our note data) becomes one MIDI file per stem
#   (tools/audio/musictool), rendered by FluidSynth with the General MIDI sound font, made into a
#   seamless loop and encoded to ${CMAKE_BINARY_DIR}/assets/audio/music/<piece>_<stem>.ogg.
# Each output is rebuilt only when its definition or the tool that makes it changes.
find_program(FLUIDSYNTH fluidsynth)
find_program(OGGENC oggenc)
find_file(PEPPER_SOUNDFONT TimGM6mb.sf2 PATHS /usr/share/sounds/sf2 NO_DEFAULT_PATH)
if(NOT FLUIDSYNTH OR NOT OGGENC OR NOT PEPPER_SOUNDFONT)
  message(FATAL_ERROR "fluidsynth, oggenc or the TimGM6mb sound font not found: install fluidsynth, "
                      "vorbis-tools and timgm6mb-soundfont (tools/install-deps.sh)")
endif()

add_executable(pepper_sfxsynth ${CMAKE_SOURCE_DIR}/tools/audio/sfxsynth.cpp)
add_executable(pepper_musictool ${CMAKE_SOURCE_DIR}/tools/audio/musictool.cpp)
foreach(_tool pepper_sfxsynth pepper_musictool)
  target_link_libraries(${_tool} PRIVATE nlohmann_json::nlohmann_json)
  pepper_warnings(${_tool})
endforeach()

set(_pepper_audio_out ${CMAKE_BINARY_DIR}/assets/audio)
set(_pepper_audio_work ${CMAKE_BINARY_DIR}/audio-work)
set(_pepper_audio_files)

file(GLOB _pepper_synth_defs CONFIGURE_DEPENDS ${HERE}/audio/sfx/*.synth.json)
foreach(_def IN LISTS _pepper_synth_defs)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_def})
  get_filename_component(_family ${_def} NAME)
  string(REGEX REPLACE "\\.synth\\.json$" "" _family ${_family})
  file(READ ${_def} _json)
  string(JSON _count LENGTH "${_json}" sounds)
  set(_wavs)
  math(EXPR _last "${_count} - 1")
  foreach(_i RANGE ${_last})
    string(JSON _name MEMBER "${_json}" sounds ${_i})
    list(APPEND _wavs ${_pepper_audio_out}/sfx/${_family}/${_name}.wav)
  endforeach()
  add_custom_command(
    OUTPUT ${_wavs}
    COMMAND pepper_sfxsynth ${_def} ${_pepper_audio_out}/sfx/${_family}
    DEPENDS ${_def} pepper_sfxsynth
    COMMENT "Synthesising sfx/${_family}"
    VERBATIM)
  list(APPEND _pepper_audio_files ${_wavs})
endforeach()

file(GLOB _pepper_pieces CONFIGURE_DEPENDS ${HERE}/audio/music/*.json)
foreach(_piece IN LISTS _pepper_pieces)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_piece})
  get_filename_component(_name ${_piece} NAME_WE)
  file(READ ${_piece} _json)
  string(JSON _count LENGTH "${_json}" stems)
  math(EXPR _last "${_count} - 1")
  foreach(_i RANGE ${_last})
    string(JSON _stem GET "${_json}" stems ${_i})
    set(_w ${_pepper_audio_work}/${_name}_${_stem})
    set(_ogg ${_pepper_audio_out}/music/${_name}_${_stem}.ogg)
    add_custom_command(
      OUTPUT ${_ogg}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_pepper_audio_work} ${_pepper_audio_out}/music
      COMMAND pepper_musictool midi ${_piece} ${_stem} ${_w}.mid
      COMMAND ${FLUIDSYNTH} -ni -q -g 0.5 -r 44100 -F ${_w}.render.wav ${PEPPER_SOUNDFONT} ${_w}.mid
      COMMAND pepper_musictool loop ${_piece} ${_w}.render.wav ${_w}.wav
      COMMAND ${OGGENC} -Q -q 4 -o ${_ogg} ${_w}.wav
      DEPENDS ${_piece} pepper_musictool
      COMMENT "Rendering music/${_name}_${_stem}"
      VERBATIM)
    list(APPEND _pepper_audio_files ${_ogg})
  endforeach()
endforeach()

add_custom_target(pepper_audio ALL DEPENDS ${_pepper_audio_files})
list(APPEND ASSET_TARGET_DEPENDS pepper_audio)
