/*
 * Reads typed values out of JSON content and reports errors with the place they occurred. Callers
 * check the shape with ExpectObject or ExpectArray, then fetch members by key; the keyed readers
 * find the member, open a Scope that extends `place` by the key, and hand over to the single-value
 * reader of the same name. Fail does not return, so code after a failed check can rely on that
 * check.
 */
#include "platform/anim/AnimContentReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/ContentBuilder.h"
#include "platform/core/ContentError.h"

namespace pepper {

using nlohmann::json;

// `saved_` takes the old place before the step is appended: inside "/keys/2", the step "time"
// makes the place "/keys/2/time".
AnimContentReader::Scope::Scope(AnimContentReader& r, std::string_view step) : r_(r), saved_(r.place) {
    r_.place += "/" + JsonPointerStep(step);
}

json AnimContentReader::Parse(const std::string& text) {
    // One reader of JSON for all content: its errors name the line and column.
    return ContentBuilder::Parse(text, file());
}

void AnimContentReader::ExpectObject(const json& j, std::initializer_list<std::string_view> allowed) {
    if (!j.is_object()) Fail("expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
        // Moves the place on to the unknown key itself, so the error points at it and not at the
        // object around it.
        Scope at(*this, it.key());
        std::string known;
        for (auto a : allowed) known += (known.empty() ? "" : ", ") + std::string(a);
        Fail("unknown key '" + it.key() + "' (expected one of: " + known + ")");
    }
}

void AnimContentReader::ExpectArray(const json& j) {
    if (!j.is_array()) Fail("expected a list");
}

// The result points into `obj`, so it must not be used after `obj` is changed or gone.
const json* AnimContentReader::Find(const json& obj, std::string_view key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// Runs before the caller opens its Scope, so a missing key is reported at the object that lacks
// it.
const json& AnimContentReader::Require(const json& obj, std::string_view key) {
    if (const json* j = Find(obj, key)) return *j;
    Fail("missing '" + std::string(key) + "'");
}

float AnimContentReader::Number(const json& j) {
    if (!j.is_number()) Fail("expected a number");
    const float v = j.get<float>();
    // A number can be valid JSON and still be too large for a float: 1e39 becomes infinity and is
    // refused here.
    if (!std::isfinite(v)) Fail("expected a finite number");
    return v;
}

int AnimContentReader::Integer(const json& j) {
    // Goes by how the number is written: 3 passes, 3.0 is a floating-point value and fails.
    if (!j.is_number_integer()) Fail("expected an integer");
    // Checked at the width it was read with: narrowed first, 4294967296 would quietly be 0.
    const bool fits = j.is_number_unsigned()
                          ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                          : j.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                j.get<int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) Fail("the number does not fit an integer");
    return j.get<int>();
}

bool AnimContentReader::Bool(const json& j) {
    if (!j.is_boolean()) Fail("expected true or false");
    return j.get<bool>();
}

std::string AnimContentReader::Text(const json& j) {
    if (!j.is_string()) Fail("expected a text");
    return j.get<std::string>();
}

float AnimContentReader::Number(const json& obj, std::string_view key) {
    const json& j = Require(obj, key);
    Scope at(*this, key);
    return Number(j);
}

// The fallback covers an absent key and nothing else: a key that is present with null or a text
// still fails in Number. The Bool and Text versions with a fallback work the same way.
float AnimContentReader::Number(const json& obj, std::string_view key, float fallback) {
    const json* j = Find(obj, key);
    if (!j) return fallback;
    Scope at(*this, key);
    return Number(*j);
}

bool AnimContentReader::Bool(const json& obj, std::string_view key, bool fallback) {
    const json* j = Find(obj, key);
    if (!j) return fallback;
    Scope at(*this, key);
    return Bool(*j);
}

std::string AnimContentReader::Text(const json& obj, std::string_view key) {
    const json& j = Require(obj, key);
    Scope at(*this, key);
    return Text(j);
}

std::string AnimContentReader::Text(const json& obj, std::string_view key, const std::string& fallback) {
    const json* j = Find(obj, key);
    if (!j) return fallback;
    Scope at(*this, key);
    return Text(*j);
}

}  // namespace pepper
