list(APPEND TEST_SOURCES
  ${HERE}/AimLineDrawTest.cpp
  ${HERE}/BananaRosterTest.cpp
  ${HERE}/BananaTest.cpp
  ${HERE}/EnemySoundsTest.cpp
  ${HERE}/FirePreviewTest.cpp
  ${HERE}/FireTest.cpp
  ${HERE}/HookTest.cpp
  ${HERE}/MobTest.cpp
  ${HERE}/RestartTest.cpp
)
