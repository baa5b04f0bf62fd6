#pragma once
// Reads the animation content files (clips, controllers) and reports their errors as ContentError
// naming the file and the JSON pointer of the bad value. Internal to the animation layer.

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/Fields.h"

namespace pepper {

class AnimContentReader final : public LoadContext {
public:
    explicit AnimContentReader(std::string file) : file_(std::move(file)) {}
    const std::string& file() const override { return file_; }
    SceneObject* ResolvePath(const std::string&) override { return nullptr; }
    SceneObject* LoadTemplate(const std::string&) override {
        Fail("animation content cannot refer to templates");
    }

    /// Parses `text`; a syntax error is reported with the file and the byte offset.
    nlohmann::json Parse(const std::string& text);

    /// Moves `place` one step down (a key or an index) for as long as it lives.
    class Scope {
    public:
        Scope(AnimContentReader& r, std::string_view step);
        Scope(AnimContentReader& r, size_t index) : Scope(r, std::to_string(index)) {}
        ~Scope() { r_.place = saved_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        AnimContentReader& r_;
        std::string saved_;
    };

    /// Fails unless `j` is an object whose keys are all in `allowed` (reported at the unknown key).
    void ExpectObject(const nlohmann::json& j, std::initializer_list<std::string_view> allowed);
    void ExpectArray(const nlohmann::json& j);
    /// The member, or null when absent.
    static const nlohmann::json* Find(const nlohmann::json& obj, std::string_view key);
    /// The member; fails at the object when absent.
    const nlohmann::json& Require(const nlohmann::json& obj, std::string_view key);

    // Values at the current place.
    float Number(const nlohmann::json& j);
    int Integer(const nlohmann::json& j);
    bool Bool(const nlohmann::json& j);
    std::string Text(const nlohmann::json& j);

    // Members, read at their own place; the optional forms return `fallback` when absent.
    float Number(const nlohmann::json& obj, std::string_view key);
    float Number(const nlohmann::json& obj, std::string_view key, float fallback);
    bool Bool(const nlohmann::json& obj, std::string_view key, bool fallback);
    std::string Text(const nlohmann::json& obj, std::string_view key);
    std::string Text(const nlohmann::json& obj, std::string_view key, const std::string& fallback);

private:
    std::string file_;
};

}  // namespace pepper
