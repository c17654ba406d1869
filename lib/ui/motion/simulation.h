#pragma once

#include "lib/ui/motion/frame_ticker.h"

#include <QPointer>

#include <functional>
#include <memory>

class QObject;

namespace qor {

// A one-dimensional motion with its own physics: the position and velocity
// at a time (seconds from its start), and when it has come to rest.
class Simulation {
 public:
  virtual ~Simulation() = default;
  virtual double x(double seconds) const = 0;
  virtual double dx(double seconds) const = 0;
  virtual bool isDone(double seconds) const = 0;
  // Where it rests once done (a spring on its end exactly).
  virtual double restingX(double seconds) const { return x(seconds); }
};

// A damped spring: mass, stiffness and damping coefficient.
struct SpringDescription {
  double mass = 1;
  double stiffness = 100;
  double damping = 20;
};

// A spring released at `start` with `velocity` that settles on `end`
// (critically damped, overdamped or underdamped by its description). It is
// done once it is within 0.001 of the end and slower than 0.001 a second.
class SpringSimulation final : public Simulation {
 public:
  SpringSimulation(SpringDescription spring, double start, double end, double velocity);
  double x(double seconds) const override;
  double dx(double seconds) const override;
  bool isDone(double seconds) const override;
  double restingX(double) const override { return end_; }

 private:
  enum class Kind { critical, over, under };
  double end_;
  Kind kind_;
  double r1_ = 0, r2_ = 0, c1_ = 0, c2_ = 0, w_ = 0;
};

// A slide that loses speed by a drag coefficient each second (0.12 keeps
// 12 % of its speed after one second), as a flung list does.
class FrictionSimulation final : public Simulation {
 public:
  FrictionSimulation(double drag, double position, double velocity);
  double x(double seconds) const override;
  double dx(double seconds) const override;
  bool isDone(double seconds) const override;
  // Where it comes to rest: position - velocity / ln(drag).
  double finalX() const;

 private:
  double drag_;
  double lnDrag_;
  double x0_;
  double v0_;
};

// An unbounded animated number driven by a simulation on the frame ticker:
// the rack position of a carousel, a camera's pan. Setting the value stops
// any run. It belongs to an owner: once the owner is gone it stops and
// never calls back. Every change, by a frame or a set, calls `changed`.
class SimulatedValue final : private FrameClient {
 public:
  SimulatedValue(QObject* owner, double value, std::function<void()> changed);
  ~SimulatedValue() override;
  SimulatedValue(const SimulatedValue&) = delete;
  SimulatedValue& operator=(const SimulatedValue&) = delete;

  double value() const { return value_; }
  // The velocity of the running simulation, 0 at rest.
  double velocity() const;
  bool isRunning() const { return sim_ != nullptr; }

  // Jumps to `value` (stopping any run).
  void setValue(double value);
  // Runs `simulation` from now on; the value follows it each frame and
  // takes its final position when it is done.
  void animateWith(std::unique_ptr<Simulation> simulation);
  void stop();

 private:
  void onFrame(Micros now) override;
  void notify();

  QPointer<QObject> owner_;
  bool hadOwner_;
  std::function<void()> changed_;
  double value_;
  std::unique_ptr<Simulation> sim_;
  Micros started_{0};
  double elapsed_ = 0;
};

}  // namespace qor
