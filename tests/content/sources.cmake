list(APPEND TEST_SOURCES ${HERE}/PlayerAnimationContentTest.cpp)
