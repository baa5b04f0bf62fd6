list(APPEND PLATFORM_SOURCES
  ${HERE}/Assets.cpp
  ${HERE}/Component.cpp
  ${HERE}/ComponentRegistry.cpp
  ${HERE}/ContentBuilder.cpp
  ${HERE}/Fields.cpp
  ${HERE}/Input.cpp
  ${HERE}/Layers.cpp
  ${HERE}/Math.cpp
  ${HERE}/Random.cpp
  ${HERE}/Resources.cpp
  ${HERE}/SceneManager.cpp
  ${HERE}/SceneObject.cpp
  ${HERE}/Time.cpp
  ${HERE}/Transform.cpp
  ${HERE}/World.cpp
)
