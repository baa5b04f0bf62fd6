list(APPEND TEST_SOURCES ${HERE}/PlayerAnimationContentTest.cpp)
list(APPEND TEST_SOURCES ${HERE}/EnemyTemplatesTest.cpp)
