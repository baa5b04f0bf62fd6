list(APPEND GAME_SOURCES
  ${HERE}/Home.cpp
  ${HERE}/IPhoneX.cpp
  ${HERE}/LevelAvailableSpriteSwitch.cpp
  ${HERE}/LevelButton.cpp
  ${HERE}/LevelSelect.cpp
  ${HERE}/Levels.cpp
  ${HERE}/LoadingScreen.cpp
  ${HERE}/ScreenComponents.cpp
  ${HERE}/ScreenTiming.cpp
  ${HERE}/ScrollRectSnap.cpp
  ${HERE}/SettingsPanel.cpp
  ${HERE}/SingleLoadingScreen.cpp
  ${HERE}/SoundButton.cpp
)
