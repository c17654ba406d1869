/*
 * Runs one load at a time for a rider and swaps the result into a single layout slot. Construction
 * and each change of rider go through start(), which empties the slot and hands load() a new
 * generation number. After its wait, load() reaches showDone() only while the panel still exists
 * and its number is the latest.
 */
#include "app/features/peloton/v2/rider_energy_trace_loader.h"

#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QVBoxLayout>

namespace qor {

RiderEnergyTraceLoader::RiderEnergyTraceLoader(QString riderId, QMargins padding, EmptyBuilder emptyBuilder,
                                               QWidget* parent)
    : RiderEnergyTraceLoader(std::move(riderId), padding, std::move(emptyBuilder), Fetch(fetchNone), parent) {}

// An empty `fetch` is replaced by fetchNone, because calling an empty std::function in load()
// would throw.
RiderEnergyTraceLoader::RiderEnergyTraceLoader(QString riderId, QMargins padding, EmptyBuilder emptyBuilder,
                                               Fetch fetch, QWidget* parent)
    : QWidget(parent),
      riderId_(std::move(riderId)),
      padding_(padding),
      emptyBuilder_(std::move(emptyBuilder)),
      fetch_(fetch ? std::move(fetch) : Fetch(fetchNone)) {
  setObjectName(QStringLiteral("riderEnergyTraceLoader"));
  box_ = new QVBoxLayout(this);
  box_->setContentsMargins(0, 0, 0, 0);
  box_->setSpacing(0);
  start();
}

// The flag is shared with the load() coroutines still waiting, which outlive this object and read
// it before touching any member.
RiderEnergyTraceLoader::~RiderEnergyTraceLoader() { *alive_ = false; }

QCoro::Task<std::optional<RiderEnergyTrace>> RiderEnergyTraceLoader::fetchNone(QString riderId) {
  (void)riderId;
  co_return std::nullopt;
}

void RiderEnergyTraceLoader::setRiderId(const QString& riderId) {
  if (riderId == riderId_) return;
  riderId_ = riderId;
  start();
}

void RiderEnergyTraceLoader::start() {
  clearContent();
  loading_ = true;
  startDetached(load(++generation_));
}

QCoro::Task<> RiderEnergyTraceLoader::load(quint64 generation) {
  // Copied into the coroutine's own frame, so the flag can still be read after the panel is
  // deleted.
  const std::shared_ptr<bool> alive = alive_;
  auto fetch = fetch_(riderId_);
  const Settled<std::optional<RiderEnergyTrace>> result = co_await settle(std::move(fetch));
  // Uses no member, so it may come before the check below; a superseded load's failure is logged
  // too.
  if (result.failure) log(u"Peloton", QStringLiteral("RiderEnergyTraceLoader load failed: ") + errorText(result.failure));
  if (!*alive || generation != generation_) co_return;  // gone, or another rider's load took over
  // A trace, were there one, would be drawn here inside `padding_`.
  showDone();
}

void RiderEnergyTraceLoader::showDone() {
  loading_ = false;
  clearContent();
  if (!emptyBuilder_) return;
  content_ = emptyBuilder_();
  if (!content_) return;
  // Lifts the zero height set by clearContent(), which would otherwise keep the new view
  // invisible.
  setMaximumHeight(QWIDGETSIZE_MAX);
  box_->addWidget(content_);
}

void RiderEnergyTraceLoader::clearContent() {
  if (content_) {
    box_->removeWidget(content_);
    delete content_;
    content_ = nullptr;
  }
  // Nothing to show takes no space, whatever room the parent layout offers.
  setMaximumHeight(0);
}

}  // namespace qor
