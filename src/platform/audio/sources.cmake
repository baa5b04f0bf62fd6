list(APPEND PLATFORM_SOURCES
  ${HERE}/AudioBankReader.cpp
  ${HERE}/AudioCore.cpp
  ${HERE}/AudioModule.cpp
  ${HERE}/AudioSystem.cpp
  ${HERE}/EventInstance.cpp
  ${HERE}/MixGroups.cpp
  ${HERE}/OpenAlBackend.cpp
  ${HERE}/SoundFile.cpp
)
