#pragma once
// The process-wide preference store.

#include <memory>

#include "platform/store/PreferenceStore.h"

namespace pepper {

struct Preferences {
    /// The store set last; a MemoryPreferenceStore until Set() is first called. The reference is
    /// valid until the next Set().
    static PreferenceStore& Get();
    /// Replaces the store (the old one is destroyed, and so saves what it had pending). Null puts
    /// back an empty MemoryPreferenceStore.
    static void Set(std::unique_ptr<PreferenceStore> store);
};

}  // namespace pepper
