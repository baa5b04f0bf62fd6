#pragma once
// The screens' component types and what they add to a run's report.

namespace pepper {

/// Registers every screen component so scene and template files can name it.
void RegisterScreenComponents();

}  // namespace pepper
