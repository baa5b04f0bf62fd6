/*
 * Owns the process's single preference store in a function-local static, which is constructed on
 * first use.
 */
#include "platform/store/Preferences.h"

#include "platform/store/MemoryPreferenceStore.h"

namespace pepper {
namespace {

std::unique_ptr<PreferenceStore>& Current() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

}  // namespace

PreferenceStore& Preferences::Get() {
    auto& store = Current();
    // Covers both a store never set and one set to null.
    if (!store) store = std::make_unique<MemoryPreferenceStore>();
    return *store;
}

void Preferences::Set(std::unique_ptr<PreferenceStore> store) {
    Current() = std::move(store);
}

}  // namespace pepper
