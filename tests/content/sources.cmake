list(APPEND TEST_SOURCES ${HERE}/AudioContentTest.cpp ${HERE}/PlayerAnimationContentTest.cpp)
