list(APPEND TEST_SOURCES
  ${HERE}/Physics2DTest.cpp
  ${HERE}/PhysicsComponentsTest.cpp
  ${HERE}/PhysicsWorldTest.cpp
  ${HERE}/Rigidbody2DTest.cpp
)
