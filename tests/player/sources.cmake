list(APPEND TEST_SOURCES
  ${HERE}/Camera2DTest.cpp
  ${HERE}/ShootTest.cpp
)
