list(APPEND TEST_SOURCES
  ${HERE}/ButtonTest.cpp
  ${HERE}/CanvasTest.cpp
  ${HERE}/GridLayoutGroupTest.cpp
  ${HERE}/ImGuiOverlayTest.cpp
  ${HERE}/RectTransformTest.cpp
  ${HERE}/RichTextTest.cpp
  ${HERE}/ScrollRectTest.cpp
  ${HERE}/TextLayoutTest.cpp
  ${HERE}/WidgetsSceneTest.cpp
)
# The overlay test draws an ImGui panel of its own; ImGui's headers are otherwise private to the
# engine layer.
set_source_files_properties(${HERE}/ImGuiOverlayTest.cpp PROPERTIES INCLUDE_DIRECTORIES "${IMGUI_INCLUDE_DIRS}")
