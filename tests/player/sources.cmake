list(APPEND TEST_SOURCES
  ${HERE}/ArenaElementsTest.cpp
  ${HERE}/Camera2DTest.cpp
  ${HERE}/GameplayTweakerTest.cpp
  ${HERE}/PlayerSoundTest.cpp
  ${HERE}/PlayerTest.cpp
  ${HERE}/PowerFeedbackTest.cpp
  ${HERE}/PowersTest.cpp
  ${HERE}/ShootTest.cpp
)
