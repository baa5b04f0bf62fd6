list(APPEND GAME_SOURCES
  ${HERE}/Bot.cpp
  ${HERE}/CurrentWave.cpp
  ${HERE}/GameState.cpp
  ${HERE}/Level.cpp
  ${HERE}/MobPortal.cpp
  ${HERE}/MobScore.cpp
  ${HERE}/MobsLeft.cpp
  ${HERE}/Portal.cpp
  ${HERE}/Score.cpp
  ${HERE}/Timer.cpp
  ${HERE}/WaveData.cpp
  ${HERE}/WaveIndicator.cpp
)
