/*
 * Computes spring and friction motion in closed form and plays such a motion into a number on the
 * frame ticker. Position and velocity depend only on the time since the start, so frame timing
 * does not build up error. SimulatedValue owns the running simulation, whose presence is what
 * marks it as running.
 */
#include "lib/ui/motion/simulation.h"

#include <QObject>

#include <cmath>

namespace qor {

namespace {
constexpr double kDistanceTolerance = 1e-3;
constexpr double kVelocityTolerance = 1e-3;
}  // namespace

SpringSimulation::SpringSimulation(SpringDescription spring, double start, double end, double velocity) : end_(end) {
  const double m = spring.mass > 0 ? spring.mass : 1;
  const double k = spring.stiffness;
  const double c = spring.damping;
  const double distance = start - end;
  // The sign of this discriminant picks the solution. The default spring (1, 100, 20) gives 400 -
  // 400 = 0, critical, with r1_ = -10.
  const double cmk = c * c - 4 * m * k;
  if (cmk == 0) {
    kind_ = Kind::critical;
    r1_ = -c / (2 * m);
    c1_ = distance;
    c2_ = velocity - r1_ * distance;
  } else if (cmk > 0) {
    kind_ = Kind::over;
    r1_ = (-c - std::sqrt(cmk)) / (2 * m);
    r2_ = (-c + std::sqrt(cmk)) / (2 * m);
    // Solves c1 + c2 = distance and r1 * c1 + r2 * c2 = velocity, so the motion begins at the
    // given position and speed.
    c2_ = (velocity - r1_ * distance) / (r2_ - r1_);
    c1_ = distance - c2_;
  } else {
    kind_ = Kind::under;
    w_ = std::sqrt(4 * m * k - c * c) / (2 * m);
    r1_ = -c / (2 * m);
    c1_ = distance;
    c2_ = (velocity - r1_ * distance) / w_;
  }
}

double SpringSimulation::x(double t) const {
  switch (kind_) {
    case Kind::critical:
      return end_ + (c1_ + c2_ * t) * std::exp(r1_ * t);
    case Kind::over:
      return end_ + c1_ * std::exp(r1_ * t) + c2_ * std::exp(r2_ * t);
    case Kind::under:
      return end_ + std::exp(r1_ * t) * (c1_ * std::cos(w_ * t) + c2_ * std::sin(w_ * t));
  }
  return end_;
}

double SpringSimulation::dx(double t) const {
  switch (kind_) {
    case Kind::critical: {
      const double power = std::exp(r1_ * t);
      return r1_ * (c1_ + c2_ * t) * power + c2_ * power;
    }
    case Kind::over:
      return c1_ * r1_ * std::exp(r1_ * t) + c2_ * r2_ * std::exp(r2_ * t);
    case Kind::under: {
      const double power = std::exp(r1_ * t);
      const double cosine = std::cos(w_ * t);
      const double sine = std::sin(w_ * t);
      return power * (c2_ * w_ * cosine - c1_ * w_ * sine) + r1_ * power * (c2_ * sine + c1_ * cosine);
    }
  }
  return 0;
}

bool SpringSimulation::isDone(double t) const {
  // Both tests are needed: an underdamped spring crosses its end at speed, and is momentarily
  // still at the far point of each swing.
  return std::abs(x(t) - end_) < kDistanceTolerance && std::abs(dx(t)) < kVelocityTolerance;
}

// A drag outside 0..1 falls back to 0.135, as the formulas divide by its logarithm, which must be
// finite and negative. drag_ is declared before lnDrag_, so the logarithm is taken of the
// corrected value.
FrictionSimulation::FrictionSimulation(double drag, double position, double velocity)
    : drag_(drag > 0 && drag < 1 ? drag : 0.135), lnDrag_(std::log(drag_)), x0_(position), v0_(velocity) {}

double FrictionSimulation::x(double t) const {
  return x0_ + v0_ * std::pow(drag_, t) / lnDrag_ - v0_ / lnDrag_;
}

double FrictionSimulation::dx(double t) const { return v0_ * std::pow(drag_, t); }

bool FrictionSimulation::isDone(double t) const { return std::abs(dx(t)) < kVelocityTolerance; }

// The limit of x() as the power term fades to 0: with drag 0.12, a speed of 1000 from 0 comes to
// rest near 472.
double FrictionSimulation::finalX() const { return x0_ - v0_ / lnDrag_; }

SimulatedValue::SimulatedValue(QObject* owner, double value, std::function<void()> changed)
    : owner_(owner), hadOwner_(owner != nullptr), changed_(std::move(changed)), value_(value) {}

SimulatedValue::~SimulatedValue() { FrameTicker::instance().remove(this); }

double SimulatedValue::velocity() const { return sim_ ? sim_->dx(elapsed_) : 0.0; }

void SimulatedValue::setValue(double value) {
  stop();
  // Setting the value it already has ends a run without a callback.
  if (value == value_) return;
  value_ = value;
  notify();
}

void SimulatedValue::animateWith(std::unique_ptr<Simulation> simulation) {
  stop();
  if (!simulation) return;
  sim_ = std::move(simulation);
  started_ = clock().monotonic();
  elapsed_ = 0;
  // A motion already at rest never reaches the ticker; the value takes its resting place at once,
  // with a callback only if that changes it.
  if (sim_->isDone(0)) {
    const double end = sim_->restingX(0);
    sim_.reset();
    if (end != value_) {
      value_ = end;
      notify();
    }
    return;
  }
  FrameTicker::instance().add(this);
}

void SimulatedValue::stop() {
  FrameTicker::instance().remove(this);
  sim_.reset();
}

void SimulatedValue::onFrame(Micros now) {
  if ((hadOwner_ && !owner_) || !sim_) {
    stop();
    return;
  }
  // Microseconds to the seconds simulations expect, held at 0 or above.
  elapsed_ = std::max<double>(0, double((now - started_).count()) / 1e6);
  const bool done = sim_->isDone(elapsed_);
  value_ = done ? sim_->restingX(elapsed_) : sim_->x(elapsed_);
  // Comes after the resting value is read, because stop() destroys the simulation, and before the
  // callback, which may then start a new run without it being cancelled here.
  if (done) stop();
  notify();
}

void SimulatedValue::notify() {
  if (hadOwner_ && !owner_) return;
  if (changed_) changed_();
}

}  // namespace qor
