#include "lib/base/load_ticket.h"

#include <gtest/gtest.h>

#include <optional>

namespace qor {
namespace {

TEST(LoadTicket, OnlyTheNewestLoadOfALivingOwnerMayStore) {
  auto owner = std::make_optional<LoadTickets>();
  const LoadTicket first = owner->take();
  EXPECT_TRUE(first.isNewest());

  // A later load makes the earlier one stale, whichever ends first.
  const LoadTicket second = owner->take();
  EXPECT_FALSE(first.isNewest());
  EXPECT_TRUE(second.isNewest());
  EXPECT_TRUE(owner->isNewest(second));

  // Another item: nothing started before it may store.
  owner->invalidate();
  EXPECT_FALSE(second.isNewest());
  EXPECT_TRUE(second.ownerAlive());

  // Another owner's ticket is not this owner's.
  LoadTickets other;
  const LoadTicket third = owner->take();
  const LoadTicket foreign = other.take();
  EXPECT_FALSE(owner->isNewest(foreign));

  // The owner goes while its load runs: the load stores nowhere.
  owner.reset();
  EXPECT_FALSE(third.isNewest());
  EXPECT_FALSE(third.ownerAlive());
  EXPECT_FALSE(LoadTicket().isNewest());
}

}  // namespace
}  // namespace qor
