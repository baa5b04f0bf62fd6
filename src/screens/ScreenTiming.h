#pragma once
// When the first menu frame came, counted from the start of the process, for the run report.

namespace pepper {

class ScreenTiming {
public:
    /// Records the first call only.
    static void MarkFirstMenuFrame();
    /// Real seconds from process start to the first menu frame; negative until there was one.
    static double firstMenuFrameSeconds();
};

}  // namespace pepper
