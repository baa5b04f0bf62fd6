#pragma once

namespace pepper {

/// Kind of a wave's final blow; also indexes the attack-skin rewards.
enum class LastType { Kick = 0, Punch = 1, Keke = 2 };

}  // namespace pepper
