#include "app/core/discord/discord_availability.h"

#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

namespace qor {

DiscordAvailability& DiscordAvailability::instance() {
  static DiscordAvailability availability;
  return availability;
}

QCoro::Task<bool> DiscordAvailability::refresh() {
  if (!reader_) co_return live_.value();
  if (freshUntil_ && clock().monotonic() < *freshUntil_) co_return live_.value();
  // A reader that answers at once finishes, and clears the reading in
  // flight, before startDetached returns: hold our own handle on it.
  std::optional<Completer<bool>> running = inFlight_;
  if (!running) {
    Completer<bool> done;
    inFlight_ = done;
    running = done;
    startDetached(read(done, generation_));
  }
  co_return co_await *running;
}

QCoro::Task<> DiscordAvailability::read(Completer<bool> done, quint64 generation) {
  Reader reader = reader_;
  bool value = false;
  std::chrono::seconds freshFor = kFreshAfterRead;
  try {
    value = co_await reader();
  } catch (...) {
    log(u"DiscordAvailability", QStringLiteral("could not read: ") + errorText(std::current_exception()));
    value = false;
    freshFor = kFreshAfterFailure;
  }
  // A reset while the reading ran: its answer belongs to nobody.
  if (generation == generation_) {
    freshUntil_ = clock().monotonic() + freshFor;
    inFlight_.reset();
    live_.setValue(value);
  }
  done.complete(value);
}

void DiscordAvailability::setReader(Reader reader) {
  ++generation_;
  reader_ = std::move(reader);
  freshUntil_.reset();
  inFlight_.reset();
}

void DiscordAvailability::resetForTesting() {
  ++generation_;
  reader_ = {};
  freshUntil_.reset();
  inFlight_.reset();
  live_.setValue(false);
}

}  // namespace qor
