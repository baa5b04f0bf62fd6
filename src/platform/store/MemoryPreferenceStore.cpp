/*
 * Stores preferences in a map of typed variants. The setters all go through Put and the typed
 * getters through Read, which uses Find, so the rules for missing keys and type mismatches sit in
 * one place.
 */
#include "platform/store/MemoryPreferenceStore.h"

namespace pepper {
namespace {

template <typename T>
T Read(const MemoryPreferenceStore& store, const std::string& key, const T& defaultValue) {
    const MemoryPreferenceStore::Value* v = store.Find(key);
    if (!v) return defaultValue;
    // Types must match exactly and nothing is converted: after SetInt("a", 3), GetFloat("a", 1.5f)
    // returns 1.5.
    const T* typed = std::get_if<T>(v);
    return typed ? *typed : defaultValue;
}

}  // namespace

int MemoryPreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    return Read(*this, key, defaultValue);
}
void MemoryPreferenceStore::SetInt(const std::string& key, int value) {
    Put(key, value);
}

float MemoryPreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    return Read(*this, key, defaultValue);
}
void MemoryPreferenceStore::SetFloat(const std::string& key, float value) {
    Put(key, value);
}

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Read(*this, key, defaultValue);
}
void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) {
    Put(key, value);
}

bool MemoryPreferenceStore::HasKey(const std::string& key) const {
    return values.count(key) != 0;
}
void MemoryPreferenceStore::DeleteKey(const std::string& key) {
    values.erase(key);
}
void MemoryPreferenceStore::DeleteAll() {
    values.clear();
}

const MemoryPreferenceStore::Value* MemoryPreferenceStore::Find(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

void MemoryPreferenceStore::Put(const std::string& key, Value value) {
    // Assigning the whole variant replaces the old type along with the value, and a missing key is
    // inserted first.
    values[key] = std::move(value);
}

}  // namespace pepper
