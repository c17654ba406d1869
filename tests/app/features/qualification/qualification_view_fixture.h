#pragma once

#include "app/core/league/league_cache.h"
#include "app/core/widgets/qor_sheet.h"
#include "lib/ui/a11y/live_region.h"
#include "tests/app/features/view_window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace qor::test {

// The qualification views in an offscreen window, over the real services
// and HTTP stack against the fake backend, on virtual time.
class QualificationViewTest : public ViewWindowTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    LeagueCache::setInstanceForTesting(&cache);
    setAnnouncementRecorderForTesting([this](const QString& text, AnnouncePoliteness) { announced << text; });
    openWindow({800, 700});
    pumpEvents();
  }
  void TearDown() override {
    closeWindow();
    setAnnouncementRecorderForTesting({});
    LeagueCache::setInstanceForTesting(nullptr);
    FakeBackendServiceTest::TearDown();
  }

  LeagueCache cache;
  QStringList announced;
};

}  // namespace qor::test
