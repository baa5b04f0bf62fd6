list(APPEND GAME_SOURCES
  ${HERE}/Achievments.cpp
  ${HERE}/Save.cpp
)
