list(APPEND TEST_SOURCES
  ${HERE}/AnimationContentTest.cpp
  ${HERE}/AnimationCurveTest.cpp
  ${HERE}/AnimatorTest.cpp
)
