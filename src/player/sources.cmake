list(APPEND GAME_SOURCES
  ${HERE}/ArenaElements.cpp
  ${HERE}/Camera2D.cpp
  ${HERE}/GameplayTweaker.cpp
  ${HERE}/Particle.cpp
  ${HERE}/Player.cpp
  ${HERE}/PlayerEventReceiver.cpp
  ${HERE}/PlayerPowerComponents.cpp
  ${HERE}/PlayerPowers.cpp
  ${HERE}/PowerFeedback.cpp
  ${HERE}/Shoot.cpp
)
