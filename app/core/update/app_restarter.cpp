#include "app/core/update/app_restarter.h"

#include "app/core/widgets/confirm_sheet.h"
#include "lib/base/clock.h"
#include "lib/base/log.h"
#include "lib/base/time_limit.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPointer>

#include <algorithm>
#include <cstdlib>

namespace qor {

using namespace std::chrono_literals;

RestartSettlers& RestartSettlers::instance() {
  static RestartSettlers settlers;
  return settlers;
}

int RestartSettlers::add(QString what, Settle settle) {
  const int id = nextId_++;
  entries_.push_back({id, std::move(what), std::move(settle)});
  return id;
}

void RestartSettlers::remove(int id) {
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

QCoro::Task<QStringList> RestartSettlers::settleAll() {
  QStringList unsettled;
  const std::vector<Entry> entries = entries_;
  for (const Entry& entry : entries) {
    bool settled = false;
    try {
      settled = co_await withTimeLimit(entry.settle(), 10s, entry.what);
    } catch (...) {
      settled = false;
    }
    if (!settled) unsettled.append(entry.what);
  }
  co_return unsettled;
}

namespace {

bool launchAgain() {
  const QString program = QCoreApplication::applicationFilePath();
  if (program.isEmpty()) return false;
  QProcess process;
  process.setProgram(program);
  process.setArguments({});
  process.setWorkingDirectory(QFileInfo(program).absolutePath());
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(kRestartedFromEnv), QString::number(QCoreApplication::applicationPid()));
  process.setProcessEnvironment(env);
  return process.startDetached();
}

void quitNow() {
  QCoreApplication::exit(0);
  // The exit cannot be cancelled: when something still holds the event loop
  // after three seconds the process ends anyway.
  static TimerHandle last;
  last = clock().singleShot(3s, [] { std::exit(0); });
}

QCoro::Task<bool> askDefault(QWidget* context, QStringList unsettled) {
  ConfirmDialogTexts texts;
  texts.dialogKey = QStringLiteral("restart-unsettled-dialog");
  texts.heading = QStringLiteral("Restart now?");
  texts.headingKey = QStringLiteral("restart-unsettled-title");
  texts.text = QStringLiteral("Still finishing: ") + unsettled.join(QStringLiteral(", ")) +
               QStringLiteral(". Restarting now may lose it.");
  texts.textKey = QStringLiteral("restart-unsettled-text");
  texts.yes = QStringLiteral("Restart anyway");
  texts.yesKey = QStringLiteral("restart-unsettled-yes");
  texts.no = QStringLiteral("Wait");
  ConfirmDialogOptions options;
  co_return co_await confirmInDialog(context, texts, std::move(options));
}

RestartPlatform defaults() {
  return RestartPlatform{&launchAgain, &quitNow, &askDefault};
}

}  // namespace

RestartPlatform& restartPlatform() {
  static RestartPlatform platform = defaults();
  return platform;
}

void resetRestartPlatformForTesting() {
  restartPlatform() = defaults();
}

QCoro::Task<RestartOutcome> restartApp(QWidget* context) {
  QPointer<QWidget> guard(context);
  const QStringList unsettled = co_await RestartSettlers::instance().settleAll();
  if (!unsettled.isEmpty()) {
    const bool anyway = guard ? co_await restartPlatform().askRestartAnyway(guard, unsettled) : false;
    if (!anyway) co_return RestartOutcome::postponed;
  }
  if (!restartPlatform().launch()) {
    log("Update", QStringLiteral("the new process could not be started"));
    co_return RestartOutcome::failed;
  }
  restartPlatform().quit();
  co_return RestartOutcome::started;
}

}  // namespace qor
