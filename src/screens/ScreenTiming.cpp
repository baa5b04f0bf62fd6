#include "screens/ScreenTiming.h"

#include <chrono>

namespace pepper {

namespace {
// Static initialisation runs before main, as close to the start of the process as code can be.
const auto processStart = std::chrono::steady_clock::now();
double firstMenuFrame = -1;
}  // namespace

void ScreenTiming::MarkFirstMenuFrame() {
    if (firstMenuFrame >= 0) return;
    firstMenuFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - processStart).count();
}

double ScreenTiming::firstMenuFrameSeconds() {
    return firstMenuFrame;
}

}  // namespace pepper
