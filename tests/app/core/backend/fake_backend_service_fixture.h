#pragma once

#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/moment_trigger.h"
#include "app/core/navigation/app_mode.h"
#include "app/core/widgets/disclosure/disclosure_memory.h"
#include "app/core/backend/connection_status.h"
#include "app/core/backend/supabase_service.h"
#include "lib/base/async.h"
#include "lib/base/error.h"
#include "lib/base/prefs.h"
#include "lib/base/secret_store.h"
#include "tests/support/fake_backend/fake_backend.h"
#include "tests/support/fake_backend/fake_procedures.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace qor::test {

// The app's backend facade over its own HTTP stack and real sockets, against
// the fake backend, on virtual time (timers fire only when the test advances
// the clock).
class FakeBackendServiceTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    ConnectionStatus::setInstanceForTesting(&status);
    setPrefsForTesting(&prefs);
    // Moments filed, kept or shown in one test, and the notes they leave
    // (farewell, role, onboarded), must not reach the next one's home: each
    // test has a ledger and a trigger of its own.
    testLedger = std::make_unique<MomentLedger>();
    MomentLedger::setInstanceForTesting(testLedger.get());
    testTrigger = std::make_unique<MomentTrigger>();
    MomentTrigger::setInstanceForTesting(testTrigger.get());
    // Every test meets a new backend with new users: the app mode, which is
    // each user's own, starts from its default as after a fresh install.
    AppModeService::instance().mode().setValue(AppMode::manager);
    // The sections opened in one test are kept by the device's disclosure
    // memory: the next test's sections start from their own defaults.
    DisclosureMemory::instance().resetForTesting();
    ASSERT_TRUE(backend.listen());
    SupabaseService::Options options;
    options.projectUrl = backend.url();
    options.publishableKey = QStringLiteral("sb_publishable_test");
    options.secrets = &secrets;
    run(SupabaseService::initializeWith(std::move(options)));
  }
  void TearDown() override {
    SupabaseService::resetForTesting();
    // A closed client fails its requests in flight from the event loop, and
    // a request waiting out a retry's delay fails when it wakes: let both
    // happen, so that no coroutine is left suspended when the test ends.
    pumpEvents();
    clock.advance(std::chrono::seconds(5));
    pumpEvents();
    MomentTrigger::setInstanceForTesting(nullptr);
    testTrigger.reset();
    MomentLedger::setInstanceForTesting(nullptr);
    testLedger.reset();
    setPrefsForTesting(nullptr);
    ConnectionStatus::setInstanceForTesting(nullptr);
  }

  // Signs a rider in; gives the rider's id.
  QString signIn() {
    const QString id = backend.addUser(QStringLiteral("rider@example.com"), QStringLiteral("secret-pw"));
    run(SupabaseService::client().auth().signInWithPassword(QStringLiteral("rider@example.com"),
                                                            QStringLiteral("secret-pw")));
    return id;
  }

  template <class T>
  T await(QCoro::Task<T> task) {
    return run(std::move(task));
  }

  // Requests to a table ("/rest/v1/<table>") or a procedure ("/rest/v1/rpc/<name>").
  QList<FakeRequest> tableRequests(const QString& table) const {
    return backend.requestsTo(QStringLiteral("/rest/v1/") + table);
  }
  QList<FakeRequest> rpcRequests(const QString& name) const {
    return backend.requestsTo(QStringLiteral("/rest/v1/rpc/") + name);
  }
  // The arguments of each call to the procedure `name` itself (not to those
  // whose names merely begin with it), in the order sent.
  QList<QJsonObject> rpcArgs(const QString& name) const {
    const QString path = QStringLiteral("/rest/v1/rpc/") + name;
    QList<QJsonObject> out;
    for (const FakeRequest& r : rpcRequests(name))
      if (r.path == path) out << r.json().toObject();
    return out;
  }

  static QJsonValue json(const char* text) {
    const QByteArray bytes(text);
    return fakeParseJson(bytes);
  }

  ConnectionStatus status;
  MemoryPrefs prefs;
  MemorySecretStore secrets;
  FakeBackend backend;
  std::unique_ptr<MomentLedger> testLedger;
  std::unique_ptr<MomentTrigger> testTrigger;
};

// The same over the demo league, for services tested as its accounts.
class DemoLeagueServiceTest : public FakeBackendServiceTest {
 protected:
  void SetUp() override {
    FakeBackendServiceTest::SetUp();
    backend.useStandaloneDefaults();
    const FakeSeedResult seeded = loadFakeDemoLeague(backend);
    ASSERT_TRUE(seeded.ok) << seeded.error.toStdString();
  }
  void signInAs(const char* email) {
    run(SupabaseService::client().auth().signInWithPassword(QString::fromLatin1(email), QStringLiteral("demo-league")));
  }
  void asManager() { signInAs("manager@demo.qorvane.test"); }
  void asRider() { signInAs("rider@demo.qorvane.test"); }
  void asAdmin() { signInAs("admin@demo.qorvane.test"); }
  template <class T>
  T drive(QCoro::Task<T> task) {
    return run(std::move(task), &clock);
  }
  // The error code a call failed with; "" when it succeeded.
  template <class T>
  QString failureCode(QCoro::Task<T> task) {
    Settled<T> settled = run(qor::settle(std::move(task)), &clock);
    if (!settled.failure) return {};
    return withException<Error>(settled.failure, [](const Error& e) { return e.code(); }, QStringLiteral("?"));
  }
};

}  // namespace qor::test
