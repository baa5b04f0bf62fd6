list(APPEND TEST_SOURCES
  ${HERE}/Camera2DTest.cpp
  ${HERE}/PlayerSoundTest.cpp
  ${HERE}/PlayerTest.cpp
  ${HERE}/ShootTest.cpp
)
