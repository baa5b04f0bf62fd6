list(APPEND GAME_SOURCES
  ${HERE}/BigSpeedlines.cpp
  ${HERE}/BlackLines.cpp
  ${HERE}/Bounce.cpp
  ${HERE}/Flash.cpp
  ${HERE}/GlobalAlpha.cpp
  ${HERE}/GlobalColor.cpp
  ${HERE}/GlobalHeight.cpp
  ${HERE}/Parallax.cpp
  ${HERE}/ScreenFlash.cpp
  ${HERE}/Speedlines.cpp
)
