list(APPEND TEST_SOURCES
  ${HERE}/MobTest.cpp
  ${HERE}/RestartTest.cpp
)
