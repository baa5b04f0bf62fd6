list(APPEND GAME_SOURCES
  ${HERE}/GameState.cpp
  ${HERE}/Level.cpp
  ${HERE}/WaveData.cpp
)
