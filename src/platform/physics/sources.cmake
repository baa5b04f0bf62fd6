list(APPEND PLATFORM_SOURCES
  ${HERE}/BoxCollider2D.cpp
  ${HERE}/CircleCollider2D.cpp
  ${HERE}/Collider2D.cpp
  ${HERE}/Physics2D.cpp
  ${HERE}/PhysicsComponents.cpp
  ${HERE}/PhysicsMaterial2D.cpp
  ${HERE}/PhysicsWorld.cpp
  ${HERE}/PolygonCollider2D.cpp
  ${HERE}/Rigidbody2D.cpp
)
