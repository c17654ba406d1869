#pragma once

#include "app/core/league/league_cache.h"
#include "app/core/economy/supabase_economy_service.h"
#include "lib/base/log.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"

#include <QSignalSpy>

#include <memory>

namespace qor::test {

// The economy service against the fake backend, with a league cache of its
// own whose pings tell when the user's team data was dropped.
class EconomyServiceTest : public FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    LeagueCache::setInstanceForTesting(&cache);
    drops = std::make_unique<QSignalSpy>(&cache.changes(), &Notifier::changed);
  }
  void TearDown() override {
    drops.reset();
    LeagueCache::setInstanceForTesting(nullptr);
    FakeBackendServiceTest::TearDown();
  }

  QJsonObject lastArgs(const QString& procedure) const {
    const auto sent = rpcRequests(procedure);
    return sent.isEmpty() ? QJsonObject{{"missing", true}} : sent.last().json().toObject();
  }

  // Runs a task that must fail; gives the error's text.
  template <class T>
  QString failure(QCoro::Task<T> task) {
    try {
      await(std::move(task));
    } catch (const std::exception& e) {
      return errorText(e);
    }
    ADD_FAILURE() << "no failure";
    return {};
  }

  LeagueCache cache;
  SupabaseEconomyService economy;
  std::unique_ptr<QSignalSpy> drops;
};

}  // namespace qor::test
