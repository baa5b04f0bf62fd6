list(APPEND TEST_SOURCES
  ${HERE}/AudioUtilsTest.cpp
  ${HERE}/ParallaxTest.cpp
  ${HERE}/ScreenEffectsTest.cpp
  ${HERE}/SoundManagerTest.cpp
  ${HERE}/SoundsTest.cpp
)
