list(APPEND TEST_SOURCES
  ${HERE}/BananaRosterTest.cpp
  ${HERE}/MobTest.cpp
  ${HERE}/RestartTest.cpp
)
