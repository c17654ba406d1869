#include "app/core/widgets/qor_data_section.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <deque>
#include <memory>
#include <stdexcept>

namespace qor {
namespace {

// A section whose loads answer when the test says; it records what it was
// told to show.
class ProbeSection : public QorDataSection<QString> {
 public:
  explicit ProbeSection(QStringList* shown) : shown_(shown) {}
  std::deque<Completer<QString>> pending;

  void start() { load(); }
  void another() { forget(); }

 protected:
  QCoro::Task<QString> fetchData() override {
    pending.emplace_back();
    return pending.back().future();
  }
  void loadEnded() override {
    shown_->append(failure() ? QStringLiteral("failed, keeps ") + data().value_or(QStringLiteral("nothing")) : *data());
  }

 private:
  QStringList* shown_;
};

TEST(QorDataSection, OnlyTheNewestLoadOfTheSameItemLands) {
  QStringList shown;
  auto section = std::make_unique<ProbeSection>(&shown);

  // The second load ends first; the first one's later answer and failure are dropped.
  section->start();
  section->start();
  EXPECT_TRUE(section->loadRunning());
  section->pending[1].complete(QStringLiteral("stage 4"));
  section->pending[0].complete(QStringLiteral("stage 3"));
  EXPECT_EQ(shown, QStringList{QStringLiteral("stage 4")});
  EXPECT_FALSE(section->loadRunning());

  // A failed reload keeps what was loaded and says it failed.
  section->start();
  section->pending[2].fail(std::make_exception_ptr(std::runtime_error("offline")));
  EXPECT_EQ(shown.last(), QStringLiteral("failed, keeps stage 4"));
  EXPECT_TRUE(section->failure());
  EXPECT_EQ(section->data(), std::optional<QString>(QStringLiteral("stage 4")));

  // Another item: the last one's answer goes and its load in flight never lands.
  section->start();
  section->another();
  EXPECT_FALSE(section->data().has_value());
  EXPECT_FALSE(section->failure());
  section->pending[3].complete(QStringLiteral("stage 4 again"));
  EXPECT_EQ(shown.size(), 2);

  // A section that goes while it loads is not touched when the answer comes.
  section->start();
  Completer<QString> last = section->pending[4];
  section.reset();
  last.complete(QStringLiteral("late"));
  EXPECT_EQ(shown.size(), 2);
}

}  // namespace
}  // namespace qor
