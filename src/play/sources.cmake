list(APPEND GAME_SOURCES
  ${HERE}/GameState.cpp
  ${HERE}/Level.cpp
  ${HERE}/MobPortal.cpp
  ${HERE}/Portal.cpp
  ${HERE}/WaveData.cpp
)
