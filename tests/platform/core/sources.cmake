list(APPEND TEST_SOURCES
  ${HERE}/ContentTest.cpp
  ${HERE}/ErrorBoundaryTest.cpp
  ${HERE}/LifecycleTest.cpp
  ${HERE}/RoutineTest.cpp
  ${HERE}/TimeTest.cpp
)
