/*
 * Checks the short Zwift notice against the real ZwiftIdApi, whose status procedure answers at
 * once with whatever `status` holds. A test sets that value, builds the line, taps it or raises
 * the revision, then pumps events and reads the label on show. The cases cover the text for each
 * status, the brief verified message after a tap, and a signed-out user, for whom no call is made.
 */
#include "app/core/zwift/views/zwift_readiness_line.h"
#include "app/core/zwift/zwift_id_api.h"

#include "lib/base/async.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonObject>
#include <QLabel>

#include <gtest/gtest.h>

namespace qor {
namespace {

using namespace std::chrono_literals;

QCoro::Task<QJsonValue> answerAtOnce(QJsonValue answer) {
  co_return answer;
}

// The settings page the tap opens, closed at once.
QCoro::Task<> settledAtOnce() {
  co_return;
}

// The line over a status procedure the test answers.
class ZwiftReadinessLineTest : public test::VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    ZwiftIdApi::instance().resetForTesting();
    ZwiftIdApi::instance().setSignedInUserId([this] { return user; });
    ZwiftIdApi::instance().setRpc([this](QString procedure, QJsonObject) {
      calls.append(procedure);
      return answerAtOnce(status);
    });
    host.resize(400, 200);
    host.show();
  }
  // The line goes before its parent and before the API is reset. Deleting a child widget takes it
  // off its parent, so `host` does not delete it again, and a null `line` is fine to delete.
  void TearDown() override {
    delete line;
    test::pumpEvents();
    ZwiftIdApi::instance().resetForTesting();
  }
  void make() {
    line = new ZwiftReadinessLine(
        [this] {
          ++taps;
          return settledAtOnce();
        },
        QStringLiteral("availability-zwift"), &host);
    test::pumpEvents();
  }
  QString shownText() const {
    for (const char* key : {"zwift-readiness-line", "zwift-verified-line"}) {
      auto* label = test::findShown<QLabel>(&host, QString::fromLatin1(key));
      if (label) return label->text();
    }
    return {};
  }
  void bump() {
    ZwiftIdApi::instance().invalidate();
    test::pumpEvents();
  }

  QWidget host;
  ZwiftReadinessLine* line = nullptr;
  std::optional<QString> user = QStringLiteral("u1");
  QJsonValue status;
  QStringList calls;
  int taps = 0;
};

TEST_F(ZwiftReadinessLineTest, TheStatusGivesTheLine) {
  // A verified status without an ID reads as no ID at all, and an open dispute wins over the plain
  // pending text. A verified or unreadable status leaves nothing to say, so the line is hidden.
  const struct {
    QJsonValue answer;
    const char* text;  // "" for nothing shown
  } cases[] = {
      {QJsonObject{{"status", "none"}}, "No Zwift ID yet — add it in Settings so your results count"},
      {QJsonObject{{"status", "verified"}}, "No Zwift ID yet — add it in Settings so your results count"},  // no zwift_id
      {QJsonObject{{"status", "pending"}, {"zwift_id", 42}}, "Zwift ID not verified yet — results will count once it's checked"},
      {QJsonObject{{"status", "pending"}, {"zwift_id", 42}, {"disputed", true}},
       "Zwift ID being checked by an admin — results will count once it's sorted"},
      {QJsonObject{{"status", "verified"}, {"zwift_id", 42}}, ""},
      {QJsonValue(QStringLiteral("odd")), ""},
  };
  for (const auto& c : cases) {
    status = c.answer;
    delete line;
    // The user and the clock stay the same across cases, so without this the next line would be
    // served the previous case's cached status. The old line is already gone and cannot react to
    // the raise.
    ZwiftIdApi::instance().invalidate();
    make();
    EXPECT_EQ(shownText(), QString::fromUtf8(c.text));
    EXPECT_EQ(line->isVisible(), *c.text != 0);
    EXPECT_FALSE(line->showsVerified()) << "a first read never celebrates";
  }
}

TEST_F(ZwiftReadinessLineTest, AProblemThatTurnsVerifiedSaysSoForAMomentAfterATap) {
  status = QJsonObject{{"status", "pending"}, {"zwift_id", 42}};
  make();
  ASSERT_EQ(shownText(), "Zwift ID not verified yet — results will count once it's checked");
  status = QJsonObject{{"status", "verified"}, {"zwift_id", 42}};
  const int before = int(calls.size());
  line->tap();
  test::pumpEvents();
  EXPECT_EQ(taps, 1);
  EXPECT_GT(calls.size(), before) << "read again, forced";
  EXPECT_EQ(shownText(), "Zwift ID verified");
  // The message is still up 1100 ms after the tap and gone at 1300 ms, so its time runs out
  // between the two.
  clock.advance(1100ms);
  test::pumpEvents();
  EXPECT_TRUE(line->showsVerified());
  clock.advance(200ms);
  test::pumpEvents();
  EXPECT_FALSE(line->showsVerified());
  EXPECT_EQ(shownText(), "");
  EXPECT_FALSE(line->isVisible());
}

TEST_F(ZwiftReadinessLineTest, SignedOutShowsNothingAndAsksNothing) {
  user.reset();
  make();
  bump();
  EXPECT_TRUE(calls.isEmpty());
  EXPECT_FALSE(line->isVisible());
}

}  // namespace
}  // namespace qor
