#pragma once

#include <cstdint>
#include <memory>

namespace qor {

class LoadTickets;

// One load's claim on its owner: it is the newest while no later load of the
// same owner has started (and no invalidate() came since) and the owner still
// lives. A load that ends checks its ticket before it stores anything, so an
// older answer or failure never lands over a newer one, and a load that
// outlives its view stores nowhere. A newest ticket means the owner lives.
// Copyable; a default ticket is never the newest.
class LoadTicket {
 public:
  LoadTicket() = default;

  bool isNewest() const {
    const std::shared_ptr<const std::uint64_t> newest = newest_.lock();
    return newest && *newest == number_;
  }
  bool ownerAlive() const { return !newest_.expired(); }

 private:
  friend class LoadTickets;
  LoadTicket(std::weak_ptr<const std::uint64_t> newest, std::uint64_t number)
      : newest_(std::move(newest)), number_(number) {}

  std::weak_ptr<const std::uint64_t> newest_;
  std::uint64_t number_ = 0;
};

// The newest-load counter of a view that loads without the screen base: a
// member of the view, so its tickets go stale when the view goes.
class LoadTickets {
 public:
  LoadTickets() : newest_(std::make_shared<std::uint64_t>(0)) {}
  LoadTickets(const LoadTickets&) = delete;
  LoadTickets& operator=(const LoadTickets&) = delete;

  // The ticket of a load that starts now: every earlier one is stale from here.
  LoadTicket take() {
    ++*newest_;
    return LoadTicket(newest_, *newest_);
  }
  // Makes every ticket taken so far stale (another item, another user).
  void invalidate() { ++*newest_; }
  bool isNewest(const LoadTicket& ticket) const { return ticket.newest_.lock() == newest_ && ticket.isNewest(); }

 private:
  std::shared_ptr<std::uint64_t> newest_;
};

}  // namespace qor
