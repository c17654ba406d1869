#pragma once

#include <chrono>

class QWidget;

namespace qor {

// Motion rules for decorative animation. Views ask qorAnimate before they
// run one and take its duration through qorMotion; the animated values of
// lib/ui/motion ask on their own.

// Whether the platform asks to disable animations; false when it tells nothing.
bool qorReduceMotion(const QWidget* view);
// Whether decorative animation may run: not while motion is reduced.
bool qorAnimate(const QWidget* view);
// The duration, or zero while motion is reduced.
std::chrono::milliseconds qorMotion(const QWidget* view, std::chrono::milliseconds duration);

}  // namespace qor
