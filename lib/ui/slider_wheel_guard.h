#pragma once

class QObject;

namespace qor {

// A wheel turned over a slider that does not have the focus scrolls what
// holds the slider (the page), not the slider's value: a user scrolling a
// long form must not change a setting the pointer happens to pass over.
// Once the slider has the focus (clicked, or reached with Tab) the wheel
// moves it as usual. Scroll bars keep the wheel: scrolling is what they do.
// One filter on the application object serves every slider of the app;
// installing it twice installs it once.
void installSliderWheelGuard(QObject* application);

// For tests: whether the guard is installed on the application object.
bool sliderWheelGuardInstalled();

}  // namespace qor
