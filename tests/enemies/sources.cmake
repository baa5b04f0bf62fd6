list(APPEND TEST_SOURCES
  ${HERE}/BananaRosterTest.cpp
  ${HERE}/BananaTest.cpp
  ${HERE}/FirePreviewTest.cpp
  ${HERE}/FireTest.cpp
  ${HERE}/MobTest.cpp
  ${HERE}/RestartTest.cpp
)
