list(APPEND GAME_SOURCES
  ${HERE}/Element.cpp
  ${HERE}/Fire.cpp
  ${HERE}/FirePreviews.cpp
  ${HERE}/Mob.cpp
  ${HERE}/MobEventReceiver.cpp
)
