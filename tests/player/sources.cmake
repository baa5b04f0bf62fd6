list(APPEND TEST_SOURCES
  ${HERE}/Camera2DTest.cpp
  ${HERE}/PlayerTest.cpp
  ${HERE}/ShootTest.cpp
)
