/*
 * Checks that readAllPages collects a whole table page by page and gives up on a backend that does
 * not honour the requested window. Each case supplies a function from a window to a reply; the
 * scripted HTTP layer calls it with the window parsed from the Range header. The outcome is the
 * number of rows read, or nothing when the read fails with RecordFormatError, and the number of
 * requests shows where it stopped.
 */
#include "app/core/backend/paged_reads.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/utils/record_format_error.h"
#include "tests/app/core/backend/scripted_backend_fixture.h"

#include <QJsonObject>

#include <functional>

namespace qor {
namespace {

using test::ScriptedReply;

// The window a request asked for ("Range: 20-29").
std::pair<qint64, qint64> windowOf(const net::HttpRequest& r) {
  // Both ends are inclusive, so "20-29" gives 20 and 29, a page of ten rows.
  const QList<QByteArray> parts = r.headers.valueOr("Range").split('-');
  return {parts.value(0).toLongLong(), parts.value(1).toLongLong()};
}

QJsonArray rowsFrom(qint64 first, qint64 count) {
  QJsonArray rows;
  for (qint64 i = first; i < first + count; ++i) rows.append(QJsonObject{{"id", i}});
  return rows;
}

class PagedReadsTest : public test::ScriptedBackendTest {
 protected:
  // The outcome of reading the whole table through `serve`, in pages of 10
  // rows and at most 50 rows.
  std::optional<qsizetype> readWith(std::function<ScriptedReply(qint64 from, qint64 to)> serve) {
    // Replaces the handler of the case before.
    http->setHandler([serve](const net::HttpRequest& r) {
      const auto [from, to] = windowOf(r);
      return serve(from, to);
    });
    try {
      return test::run(
                 readAllPages(SupabaseService::client().from(QStringLiteral("t")).select(QStringLiteral("id")), 10, 50))
          .size();
    } catch (const RecordFormatError&) {
      // Only a format error counts as the expected failure; others leave the helper and fail the
      // test.
      return std::nullopt;
    }
  }
};

TEST_F(PagedReadsTest, ReadsToTheEndAndFailsOnABackendThatIgnoresTheWindow) {
  // A backend that keeps to the window. With 25 rows, the window 20-29 gets the 5 that are left;
  // with 20 rows it gets none, and the clamp keeps windows past the end from going negative.
  const auto honest = [](qint64 rows) {
    return [rows](qint64 from, qint64 to) {
      return ScriptedReply::json(200, rowsFrom(from, std::clamp<qint64>(rows - from, 0, to - from + 1)));
    };
  };
  struct Case {
    const char* name;
    std::function<ScriptedReply(qint64, qint64)> serve;
    std::optional<qsizetype> rows;
    qsizetype requests;
  };
  // In the endless case five pages of ten reach the limit of 50, and the sixth request shows that
  // there is more.
  const Case cases[] = {
      {"a short last page ends the read", honest(25), 25, 3},
      {"an empty page after full ones ends it", honest(20), 20, 3},
      {"the total in Content-Range ends it without an empty page",
       [](qint64 from, qint64 to) {
         return ScriptedReply::json(
             200, rowsFrom(from, to - from + 1),
             {{"Content-Range", QByteArray::number(from) + '-' + QByteArray::number(to) + "/20"}});
       },
       20, 2},
      {"the same first page again and again fails",
       [](qint64, qint64) { return ScriptedReply::json(200, rowsFrom(0, 10)); }, std::nullopt, 2},
      {"the whole table in one answer fails",
       [](qint64, qint64) { return ScriptedReply::json(200, rowsFrom(0, 2000)); }, std::nullopt, 1},
      {"new full pages without end fail at the row limit",
       [](qint64 from, qint64 to) { return ScriptedReply::json(200, rowsFrom(from, to - from + 1)); }, std::nullopt, 6},
  };
  for (const Case& c : cases) {
    // The request list grows across the cases, so each is measured from its own start.
    const qsizetype before = http->requests().size();
    EXPECT_EQ(readWith(c.serve), c.rows) << c.name;
    EXPECT_EQ(http->requests().size() - before, c.requests) << c.name;
  }
}

}  // namespace
}  // namespace qor
