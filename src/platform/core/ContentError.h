#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

namespace pepper {

/// Bad content: names the file, the place in it and what is wrong.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string place, std::string what)
        : std::runtime_error(file + (place.empty() ? "" : ": at " + place) + ": " + what),
          file_(std::move(file)),
          place_(std::move(place)),
          what_(std::move(what)) {}
    const std::string& file() const { return file_; }
    const std::string& place() const { return place_; }
    const std::string& problem() const { return what_; }

private:
    std::string file_, place_, what_;
};

/// One step of a place written as a JSON pointer ("/events/event:~1UI~1Uis_Combo"): "~" becomes
/// "~0" and "/" becomes "~1".
inline std::string JsonPointerStep(std::string_view step) {
    std::string out;
    for (char c : step) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

}  // namespace pepper
