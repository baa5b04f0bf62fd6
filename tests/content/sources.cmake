list(APPEND TEST_SOURCES
  ${HERE}/AudioContentTest.cpp
  ${HERE}/BestiaryTest.cpp
  ${HERE}/EnemyAnimationContentTest.cpp
  ${HERE}/EnemyTemplatesTest.cpp
  ${HERE}/PlayerAnimationContentTest.cpp
)
