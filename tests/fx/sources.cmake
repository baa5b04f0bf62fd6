list(APPEND TEST_SOURCES
  ${HERE}/ParallaxTest.cpp
  ${HERE}/ScreenEffectsTest.cpp
)
