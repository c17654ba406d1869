// The expected list without the team's sign-on requests: rows kept in order,
// blocks kept, counts recounted from what is left.
#include "app/core/invites/invite_records.h"

#include <gtest/gtest.h>

namespace qor {
namespace {

ExpectedRider rider(const char* id, const char* status) {
  ExpectedRider r;
  r.id = QString::fromLatin1(id);
  r.status = QString::fromLatin1(status);
  return r;
}

TEST(ExpectedListTest, WithoutDropsTheGivenRowsAndRecountsTheRest) {
  ExpectedList list;
  list.rows = {rider("a", "invited"), rider("s1", "invited"), rider("b", "joined"), rider("c", "declined"),
               rider("s2", "joined"), rider("d", "invited")};
  list.invited = 40;  // the server's counts are not what the shown rows hold
  list.joined = 41;
  list.declined = 42;
  InviteBlock block;
  block.riderId = QStringLiteral("r9");
  list.blocked = {block};

  const ExpectedList same = list.without({});
  EXPECT_EQ(same.invited, 40) << "nothing to leave out: the list itself";
  EXPECT_EQ(same.rows.size(), 6);

  const ExpectedList shown = list.without({QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("zz")});
  QStringList ids;
  for (const ExpectedRider& r : shown.rows) ids << r.id;
  EXPECT_EQ(ids, (QStringList{"a", "b", "c", "d"}));
  EXPECT_EQ(shown.invited, 2);
  EXPECT_EQ(shown.joined, 1);
  EXPECT_EQ(shown.declined, 1);
  ASSERT_EQ(shown.blocked.size(), 1);
  EXPECT_EQ(shown.blocked.first().riderId, QStringLiteral("r9"));
  EXPECT_TRUE(shown.rows.first().open());
  EXPECT_FALSE(shown.rows.at(1).open());
}

}  // namespace
}  // namespace qor
