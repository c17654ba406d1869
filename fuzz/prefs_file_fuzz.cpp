// The preferences file as a user, another program or a broken disk may have
// left it: the store's load and typed reads of every key, then the app's
// readers of what it stored there (kept team profile, tenure and farewell,
// the moments ledger, device memory, feature flags, the pending invite).

#include "app/core/config/app_flags.h"
#include "app/core/invites/pending_invite_store.h"
#include "app/core/league/records/my_roster_row.h"
#include "app/core/moments/device_memory.h"
#include "app/core/moments/moment_ledger.h"
#include "app/core/moments/moment_trigger.h"
#include "app/core/team/kept_team_profile.h"
#include "fuzz/fuzz_support.h"
#include "lib/base/prefs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace qor;

QCoro::Task<std::optional<MyRosterRow>> noRosterRow() {
  co_return std::nullopt;
}

// The part of `key` after `prefix`, split at ":".
QStringList partsAfter(const QString& key, const QString& prefix) {
  return key.mid(prefix.size()).split(QLatin1Char(':'));
}

void readStoredValues(fuzz::InputScope& scope, const Prefs& store) {
  MomentLedger ledger;
  MomentLedger::setInstanceForTesting(&ledger);
  fuzz::drive(ledger.reload(), scope.clock());
  MomentTrigger trigger([] { return noRosterRow(); });
  DeviceMemory::instance().resetForTesting();
  for (const QString& key : store.keys()) {
    if (key.startsWith(QStringLiteral("team_context_profile_v1_"))) {
      if (const auto kept = KeptTeamProfile::read(key.mid(24))) (void)kept->toContext(key.mid(24));
    } else if (key.startsWith(QStringLiteral("qor_moments_farewell:"))) {
      trigger.loadFarewell(key.mid(21));
    } else if (key.startsWith(QStringLiteral("qor_moments_tenure:"))) {
      const QStringList parts = partsAfter(key, QStringLiteral("qor_moments_tenure:"));
      if (parts.size() == 2) (void)trigger.tenure(parts[0], parts[1]);
    } else if (key.startsWith(QStringLiteral("qor_moments_mem:"))) {
      const QString memory = key.mid(16);
      fuzz::drive(DeviceMemory::instance().numberBefore(memory, 3), scope.clock());
      fuzz::drive(DeviceMemory::instance().changedSince(memory, {{QStringLiteral("a"), 1.5}}), scope.clock());
      fuzz::drive(DeviceMemory::instance().newSince(memory, {QStringLiteral("x")}), scope.clock());
    }
  }
  fuzz::drive(AppFlags::instance().loadCached(), scope.clock());
  fuzz::drive(SharedPrefsPendingInviteStore::read(), scope.clock());
  DeviceMemory::instance().resetForTesting();
  MomentLedger::setInstanceForTesting(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputScope scope;
  static QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("prefs.json"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  {
    JsonFilePrefs store(path);
    for (const QString& key : store.keys()) {
      (void)store.getBool(key);
      (void)store.getInt(key);
      (void)store.getDouble(key);
      (void)store.getString(key);
      (void)store.getStringList(key);
    }
    setPrefsForTesting(&store);
    readStoredValues(scope, store);
    setPrefsForTesting(nullptr);
  }
  // A corrupt file was moved aside: start the next input from nothing.
  for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) QFile::remove(dir.filePath(name));
  return 0;
}
