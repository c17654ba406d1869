#pragma once

#include "lib/base/async.h"
#include "lib/base/load_ticket.h"
#include "lib/base/unhandled.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <optional>

namespace qor {

// A card or section that loads one value for itself, beside a screen that
// has QorDataScreen: it has no state views and no revisit rule of its own,
// only the newest-load rule and the key of its item.
//
// - load() starts fetchData() on a new ticket; when it ends, if the section
//   still lives and no newer load (and no forget()) came since, the section
//   keeps the value, or keeps the failure beside the value it had, and calls
//   loadEnded() to show it. Older answers and failures are dropped.
// - forget() is for another item (stage, team, rider): the last item's value
//   and failure go, and its loads still on their way no longer land.
//
// fetchData() runs while the section may go away: it takes what it needs by
// value before its first co_await and touches no member after one.
template <class Data>
class QorDataSection : public QWidget {
 public:
  using QWidget::QWidget;

  const std::optional<Data>& data() const { return data_; }
  // The failure of the newest load that ended, cleared by a good one.
  const std::exception_ptr& failure() const { return failure_; }
  // The newest load has started and not ended.
  bool loadRunning() const { return running_; }

 protected:
  virtual QCoro::Task<Data> fetchData() = 0;
  // The newest load ended (kept or failed), on a section that lives.
  virtual void loadEnded() = 0;

  void load() {
    running_ = true;
    LoadTicket ticket = tickets_.take();
    startDetached(run(QPointer<QorDataSection>(this), ticket, fetchData()));
  }
  void forget() {
    tickets_.invalidate();
    data_.reset();
    failure_ = nullptr;
    running_ = false;
  }
  // Drops the kept value (a failed read whose last value must not stay).
  void dropData() { data_.reset(); }

 private:
  static QCoro::Task<> run(QPointer<QorDataSection> self, LoadTicket ticket, QCoro::Task<Data> work) {
    Settled<Data> settled = co_await settle(std::move(work));
    if (!self || !ticket.isNewest()) co_return;
    self->running_ = false;
    if (settled.failure) {
      self->failure_ = settled.failure;
    } else {
      self->data_ = std::move(settled.value);
      self->failure_ = nullptr;
    }
    self->loadEnded();
  }

  LoadTickets tickets_;
  std::optional<Data> data_;
  std::exception_ptr failure_;
  bool running_ = false;
};

}  // namespace qor
