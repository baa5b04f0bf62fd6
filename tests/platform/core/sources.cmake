list(APPEND TEST_SOURCES
  ${HERE}/ContentTest.cpp
  ${HERE}/LifecycleTest.cpp
  ${HERE}/RoutineTest.cpp
  ${HERE}/TimeTest.cpp
)
