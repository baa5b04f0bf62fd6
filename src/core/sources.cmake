list(APPEND GAME_SOURCES
  ${HERE}/GameComponents.cpp
  ${HERE}/PepperSnapMain.cpp
)
