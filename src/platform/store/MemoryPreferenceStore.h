#pragma once
// A preference store that lives in memory only: the default store and the one tests use.

#include <map>
#include <string>
#include <variant>

#include "platform/store/PreferenceStore.h"

namespace pepper {

class MemoryPreferenceStore : public PreferenceStore {
public:
    /// One stored value; the alternative is the type it was set with.
    using Value = std::variant<int, float, std::string>;

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;
    float GetFloat(const std::string& key, float defaultValue = 0.f) const override;
    void SetFloat(const std::string& key, float value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    /// Nothing to do: there is nowhere to write to.
    void Save() override {}

    /// The value under `key`, or null. The pointer is valid until the key next changes.
    const Value* Find(const std::string& key) const;
    void Put(const std::string& key, Value value);
    const std::map<std::string, Value, std::less<>>& Values() const { return values; }

private:
    std::map<std::string, Value, std::less<>> values;
};

}  // namespace pepper
