list(APPEND TEST_SOURCES ${HERE}/AudioContentTest.cpp ${HERE}/PlayerAnimationContentTest.cpp)
list(APPEND TEST_SOURCES ${HERE}/EnemyTemplatesTest.cpp)
