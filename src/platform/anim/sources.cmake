list(APPEND PLATFORM_SOURCES
  ${HERE}/AnimContentReader.cpp
  ${HERE}/AnimationClip.cpp
  ${HERE}/AnimationComponents.cpp
  ${HERE}/AnimationCurve.cpp
  ${HERE}/AnimationFields.cpp
  ${HERE}/AnimationLibrary.cpp
  ${HERE}/AnimationSystem.cpp
  ${HERE}/Animator.cpp
  ${HERE}/AnimatorPreset.cpp
  ${HERE}/AnimatorController.cpp
)
