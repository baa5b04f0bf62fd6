list(APPEND GAME_SOURCES
  ${HERE}/LoadingScreen.cpp
  ${HERE}/ScreenComponents.cpp
  ${HERE}/SingleLoadingScreen.cpp
)
