#pragma once

namespace qor {

// A CSS-style timing curve: the cubic Bézier from (0, 0) to (1, 1) through
// the control points (x1, y1) and (x2, y2). The value at progress x is the
// curve's y where its x equals the progress, solved to 1e-7, so the app's
// named curves come out exactly as their control points say (an overshooting
// curve such as ease-out-back goes past 1 before settling).
class CubicBezier {
 public:
  constexpr CubicBezier(double x1, double y1, double x2, double y2) : x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}

  // The eased value for progress x (clamped to 0..1); exactly 0 at 0 and 1 at 1.
  double operator()(double x) const;

  constexpr double x1() const { return x1_; }
  constexpr double y1() const { return y1_; }
  constexpr double x2() const { return x2_; }
  constexpr double y2() const { return y2_; }

  static constexpr CubicBezier linear() { return {0.0, 0.0, 1.0, 1.0}; }
  // Standard easing: most changes of a value on screen.
  static constexpr CubicBezier standard() { return {0.2, 0.0, 0.0, 1.0}; }
  // Something arriving: fast, then a long gentle settle.
  static constexpr CubicBezier emphasizedDecelerate() { return {0.05, 0.7, 0.1, 1.0}; }
  // Something leaving: slow start, fast end.
  static constexpr CubicBezier emphasizedAccelerate() { return {0.3, 0.0, 0.8, 0.15}; }
  // Overshoots past 1 before settling (pops and springs).
  static constexpr CubicBezier easeOutBack() { return {0.175, 0.885, 0.32, 1.275}; }
  static constexpr CubicBezier easeOut() { return {0.0, 0.0, 0.58, 1.0}; }

  friend constexpr bool operator==(const CubicBezier&, const CubicBezier&) = default;

 private:
  double x1_, y1_, x2_, y2_;
};

}  // namespace qor
