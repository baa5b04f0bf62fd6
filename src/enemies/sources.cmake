list(APPEND GAME_SOURCES ${HERE} / Banana.cpp ${HERE} / BananaDino.cpp ${HERE} / Bananaballon.cpp ${HERE} /
     Bananabunker.cpp ${HERE} / Banazai.cpp ${HERE} / DestroyOnComplete.cpp ${HERE} / Element.cpp ${HERE} /
     Fire.cpp ${HERE} / FireKinds.cpp ${HERE} / FirePreviews.cpp ${HERE} / FlyingMob.cpp ${HERE} /
     Mob.cpp ${HERE} / MobEventReceiver.cpp ${HERE} / SimpleBananas.cpp ${HERE} / Superbanana.cpp ${HERE} /
     TargetingMob.cpp ${HERE} / WalkingMob.cpp)
