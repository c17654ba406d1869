#pragma once

#include "app/core/moments/device_memory.h"
#include "app/core/moments/mail_popup_prefs.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/moment_user.h"
#include "app/core/moments/pop_up_prefs.h"
#include "app/core/moments/prompt_queue.h"
#include "app/core/moments/qor_feel_settings.h"
#include "lib/base/prefs.h"
#include "tests/support/harness/test_helpers.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <memory>

namespace qor::test {

// Fresh moment services over an in-memory preferences store, on virtual
// time, signed in as "u1" unless a test says otherwise.
class MomentsTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    setPrefsForTesting(&store);
    signInAs(QStringLiteral("u1"));
    newRun();
    PopUpPrefs::instance().resetForTesting();
    MailPopupPrefs::instance().resetForTesting();
    QorFeelSettings::instance().resetForTesting();
  }
  void TearDown() override {
    // What still waits for a big moment or a prompt slot ends before the ledger and queue go.
    if (ledger) ledger->dismissCurrent();
    queue.reset();
    ledger.reset();
    MomentLedger::setInstanceForTesting(nullptr);
    PromptQueue::setInstanceForTesting(nullptr);
    setMomentUserForTesting(std::nullopt);
    PopUpPrefs::instance().resetForTesting();
    QorFeelSettings::instance().resetForTesting();
    DeviceMemory::instance().resetForTesting();
    setPrefsForTesting(nullptr);
  }

  void signInAs(std::optional<QString> user) { setMomentUserForTesting(user ? *user : QStringLiteral("anon")); }

  // A new app run: empty in-memory ledger and queue, the same store.
  void newRun() {
    ledger = std::make_unique<MomentLedger>();
    MomentLedger::setInstanceForTesting(ledger.get());
    queue = std::make_unique<PromptQueue>();
    PromptQueue::setInstanceForTesting(queue.get());
    DeviceMemory::instance().resetForTesting();
  }

  QJsonArray storedArray(const QString& key) const {
    return QJsonDocument::fromJson(store.getString(key).value_or(QString()).toUtf8()).array();
  }

  MemoryPrefs store;
  std::unique_ptr<MomentLedger> ledger;
  std::unique_ptr<PromptQueue> queue;
};

}  // namespace qor::test
