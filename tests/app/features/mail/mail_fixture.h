#pragma once

#include "app/core/mail/official_mail_badge.h"
#include "app/core/moments/mail_popup_prefs.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/moment_user.h"
#include "app/core/shell/shell_services.h"
#include "app/features/mail/services/mail_badge.h"
#include "app/features/mail/services/mail_cache.h"
#include "app/features/mail/services/mail_moments.h"
#include "app/features/mail/services/supabase_mail_service.h"
#include "lib/backend/realtime_socket.h"
#include "tests/app/core/backend/fake_backend_service_fixture.h"
#include "tests/support/fake_backend/fake_mail.h"

#include <memory>

namespace qor::test {

// The mail services over the real HTTP and realtime stack against the fake
// backend, whose mail procedures behave as the hosted ones do; the mail
// cache, badge and moments start empty and the service is the test's own.
class MailTest : public FakeBackendServiceTest {
 protected:
  void SetUp() override {
    backend::realtime_socket::setLibraryForTesting(QStringLiteral(QOR_TEST_REALTIME_SOCKET_LIBRARY));
    FakeBackendServiceTest::SetUp();
    installFakeMail(backend);
    service = std::make_unique<SupabaseMailService>();
    setMailServiceForTesting(service.get());
    MailCache::instance().clear();
    MailBadge::instance().resetForTesting();
    MailMoments::instance().resetForTesting();
    MailPopupPrefs::instance().resetForTesting();
    ShellMailBadge::instance().detach();
    OfficialMailBadge::instance().reset();
    setMomentUserForTesting(QStringLiteral("u1"));
    MomentLedger::setInstanceForTesting(&ledger);
    ledger.setHostReady(true);
  }
  void TearDown() override {
    MailBadge::instance().resetForTesting();
    MailMoments::instance().resetForTesting();
    MailCache::instance().clear();
    ShellMailBadge::instance().detach();
    OfficialMailBadge::instance().reset();
    service.reset();
    setMailServiceForTesting(nullptr);
    ledger.dismissCurrent();
    MomentLedger::setInstanceForTesting(nullptr);
    setMomentUserForTesting(std::nullopt);
    FakeBackendServiceTest::TearDown();
  }

  // Signs in as a user of its own; gives its id.
  QString signInAs(const QString& email) {
    const QString id = backend.addUser(email, QStringLiteral("secret-pw"));
    run(SupabaseService::client().auth().signInWithPassword(email, QStringLiteral("secret-pw")));
    return id;
  }
  void signOut() { run(SupabaseService::client().auth().signOut()); }

  // `count` mails for `rider`, newest first, one minute apart before `newest`.
  void addMails(const QString& rider, int count, const QString& prefix = QStringLiteral("m"),
                const QDateTime& newest = QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC), bool unread = true) {
    QJsonArray rows = backend.table(QStringLiteral("mail_items"));
    for (int i = 0; i < count; ++i) {
      QJsonObject row = fakeMailRow(rider, QStringLiteral("result:%1%2").arg(prefix).arg(i, 4, 10, QLatin1Char('0')),
                                    QStringLiteral("result"), newest.addSecs(-60 * i).toString(Qt::ISODate), unread);
      rows.append(row);
    }
    backend.setTable(QStringLiteral("mail_items"), rows);
  }

  bool waitFor(const std::function<bool()>& done) {
    detail::pumpUntil(done, &clock, 5000);
    return done();
  }
  void settle() {
    for (int i = 0; i < 5; ++i) pumpEvents();
  }

  std::unique_ptr<SupabaseMailService> service;
  MomentLedger ledger;
};

}  // namespace qor::test
