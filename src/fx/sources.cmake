list(APPEND GAME_SOURCES
  ${HERE}/AudioUtils.cpp
  ${HERE}/BigSpeedlines.cpp
  ${HERE}/BlackLines.cpp
  ${HERE}/Bounce.cpp
  ${HERE}/Flash.cpp
  ${HERE}/GlobalAlpha.cpp
  ${HERE}/GlobalColor.cpp
  ${HERE}/GlobalHeight.cpp
  ${HERE}/OneShotEventEmitter.cpp
  ${HERE}/Parallax.cpp
  ${HERE}/ScreenFlash.cpp
  ${HERE}/SoundManager.cpp
  ${HERE}/Sounds.cpp
  ${HERE}/Speedlines.cpp
  ${HERE}/UISoundPlayer.cpp
)
