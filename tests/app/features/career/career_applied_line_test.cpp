// "Applied d/m/yyyy" of a career application: the day the timestamp writes,
// wherever the reader is.
#include "app/features/career/views/career_cards.h"
#include "tests/app/core/utils/local_zone.h"

#include <QJsonValue>

#include <gtest/gtest.h>

namespace qor::test {
namespace {

TEST(CareerAppliedLine, TheDayIsTheOneTheTimestampWrites) {
  const struct {
    QJsonValue createdAt;
    const char* line;
  } cases[] = {
      {QStringLiteral("2026-03-01T23:30:00Z"), "Applied Mar 1, 2026"},
      {QStringLiteral("2026-12-31T00:15:00+00:00"), "Applied Dec 31, 2026"},
      {QStringLiteral("2026-07-04T02:00:00.123456+02:00"), "Applied Jul 4, 2026"},
      {QStringLiteral("yesterday"), "Applied "},
      {QJsonValue(), "Applied "},
      {QJsonValue(17), "Applied "},
  };
  // Both sides of the date line: a conversion to local time would move the day.
  for (const char* zone : {"Pacific/Auckland", "America/Los_Angeles", "UTC"}) {
    ScopedLocalZone local(zone);
    for (const auto& c : cases)
      EXPECT_EQ(careerAppliedLine(c.createdAt), QString::fromLatin1(c.line)) << zone << " " << c.line;
  }
}

}  // namespace
}  // namespace qor::test
