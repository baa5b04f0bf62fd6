list(APPEND TEST_SOURCES
  ${HERE}/CameraTest.cpp
  ${HERE}/HeadlessDrawTest.cpp
  ${HERE}/ParticleSystemTest.cpp
  ${HERE}/RenderSystemTest.cpp
  ${HERE}/SoftwareBlitTest.cpp
  ${HERE}/SpriteLibraryTest.cpp
  ${HERE}/TrailRendererTest.cpp
)
