list(APPEND PLATFORM_SOURCES
  ${HERE}/Camera.cpp
  ${HERE}/Display.cpp
  ${HERE}/LineMesh.cpp
  ${HERE}/LineRenderer.cpp
  ${HERE}/ParticleSystem.cpp
  ${HERE}/Png.cpp
  ${HERE}/RenderBatch.cpp
  ${HERE}/RenderComponents.cpp
  ${HERE}/Renderer.cpp
  ${HERE}/RenderSystem.cpp
  ${HERE}/SdlRenderDevice.cpp
  ${HERE}/SortingLayers.cpp
  ${HERE}/Sprite.cpp
  ${HERE}/SpriteLibrary.cpp
  ${HERE}/SpriteRenderer.cpp
  ${HERE}/TrailRenderer.cpp
)
