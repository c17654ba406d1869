#pragma once

#include "app/core/league/league_cache.h"
#include "app/core/league/league_settings_service.h"
#include "app/core/mail/official_mail_badge.h"
#include "app/core/team/team_context_service.h"
#include "app/features/home/services/race_start_reminders.h"
#include "app/features/joining/views/invite_ask_section.h"
#include "tests/app/features/invites/invite_e2e_fixture.h"

namespace qor {
void installHomeFeature(FeatureRegistry& registry);
}

namespace qor::test {

// The demo league's newcomer signed in on the manager home, with the home
// feature beside the invite side's, and the home's caches empty before and
// after each test.
class NewcomerHomeE2eTest : public InviteE2eTest {
 protected:
  void SetUp() override {
    InviteE2eTest::SetUp();
    installHomeFeature(FeatureRegistry::instance());
    LeagueCache::instance().clear();
    RaceStartReminders::instance().reset();
    LeagueSettingsService::instance().resetForTesting();
  }
  void TearDown() override {
    closeDialogs();
    window.reset();
    TeamContextService::instance().clear();
    LeagueCache::instance().clear();
    RaceStartReminders::instance().reset();
    OfficialMailBadge::instance().reset();
    LeagueSettingsService::instance().resetForTesting();
    InviteE2eTest::TearDown();
  }
  // The newcomer on the home, her team context read (she has no team), once
  // the asks waiting for her are listed and `ready` holds too.
  void openHome(const std::function<bool()>& ready = {}) {
    signInNewcomer();
    run(TeamContextService::instance().load());
    openApp(QStringLiteral("/"), QSize(1024, 900));
    ASSERT_TRUE(waitFor([&] { return section() && !section()->asks().isEmpty() && (!ready || ready()); }));
    settle();
  }
  InviteAskSection* section() const { return shown<InviteAskSection>(QStringLiteral("invite-ask-section")); }
  // The local backend's row of `table` whose `key` holds `value`; empty when none does.
  QJsonObject row(const QString& table, const char* key, const QString& value) const {
    for (const QJsonValue& v : backend.table(table))
      if (v.toObject().value(QLatin1StringView(key)).toString() == value) return v.toObject();
    return {};
  }
};

}  // namespace qor::test
