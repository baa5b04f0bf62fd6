#pragma once
#include <stdexcept>
#include <string>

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

}  // namespace pepper
