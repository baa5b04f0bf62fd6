list(APPEND GAME_SOURCES
  ${HERE}/Camera2D.cpp
  ${HERE}/Player.cpp
  ${HERE}/PlayerEventReceiver.cpp
  ${HERE}/Shoot.cpp
)
