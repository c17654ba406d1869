#pragma once

#include "app/features/briefing_room/scene/bus_ambience.h"

#include <functional>

namespace qor {

// An ambience player made of a start and a stop callback.
class FnAmbiencePlayer : public AmbiencePlayer {
 public:
  using Start = std::function<QCoro::Task<>(QString, double)>;
  using Stop = std::function<QCoro::Task<>()>;
  FnAmbiencePlayer(Start start, Stop stop) : start_(std::move(start)), stop_(std::move(stop)) {}
  QCoro::Task<> start(QString asset, double volume) override { return start_(std::move(asset), volume); }
  QCoro::Task<> stop() override { return stop_(); }

 private:
  Start start_;
  Stop stop_;
};

}  // namespace qor
