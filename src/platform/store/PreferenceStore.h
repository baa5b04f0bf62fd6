#pragma once
// Key-value preference store: whole numbers, floats and text by key.

#include <string>

namespace pepper {

/// A key holds one value of one type at a time; setting it under another type replaces it. Reading
/// a key under a type other than the one it was set with returns the default, as does reading a
/// missing key. Changes are seen by the Get operations at once; they outlive the process only once
/// Save() has returned (for the stores that persist at all). Use from one thread (the main one).
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.f) const = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    /// True when the key holds a value of any type.
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    /// Makes every change so far durable: once this returns, a crash or kill of the process does
    /// not lose them. Failures are logged; the changes stay pending and the next Save() retries.
    virtual void Save() = 0;
};

}  // namespace pepper
