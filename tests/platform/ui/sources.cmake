list(APPEND TEST_SOURCES
  ${HERE}/ButtonTest.cpp
  ${HERE}/RectTransformTest.cpp
  ${HERE}/RichTextTest.cpp
  ${HERE}/ScrollRectTest.cpp
  ${HERE}/WidgetsSceneTest.cpp
)
