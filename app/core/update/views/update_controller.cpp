/*
 * Runs one update check from fetch to prompt. runUpdateCheck asks UpdateService for a status: a
 * blocked release gets a gate and nothing else, otherwise the code-patch layer starts beside the
 * possible update sheet. Runs share UpdateSession: its checking flag keeps a second run out until
 * the patch layer ends, and gateShown takes over that task while a gate is up. An automatic run
 * ends after the sheet; a manual one also waits for the patch layer, so that it can report a
 * result when nothing else was shown.
 */
#include "app/core/update/views/update_controller.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/routing/app_router.h"
#include "app/core/update/manifest_fetcher.h"
#include "app/core/update/views/update_rechecks.h"
#include "app/core/update/update_service.h"
#include "app/core/update/update_snooze.h"
#include "app/core/update/version.h"
#include "app/core/update/views/update_gates.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/outside_link.h"
#include "app/core/widgets/snack_bar.h"
#include "lib/base/log.h"
#include "lib/base/time_limit.h"
#include "lib/base/unhandled.h"
#include "lib/routing/router.h"


namespace qor {

using namespace std::chrono_literals;

namespace {

const QString kAppName = QStringLiteral("Qorvane Dizuro");

QCoro::Task<std::optional<UpdateManifest>> defaultFetch() {
  ManifestFetcher fetcher;
  // Awaited here, not returned as a bare task, because the fetcher lives in this coroutine's frame
  // and must last until the fetch ends.
  co_return co_await fetcher.fetch();
}

UpdateEnvironment defaults() {
  UpdateEnvironment env;
  env.fetch = &defaultFetch;
  env.apply = &openInstallerAddress;
  env.restart = &restartApp;
  return env;
}

}  // namespace

// Built on first use and handed out by reference: a replaced member takes effect the next time it
// is read, and the reset assigns into the same object.
UpdateEnvironment& updateEnvironment() {
  static UpdateEnvironment env = defaults();
  return env;
}

void resetUpdateEnvironmentForTesting() {
  updateEnvironment() = defaults();
}

QCoro::Task<bool> openInstallerAddress(QWidget* context, UpdateManifest manifest) {
  // The app runs nothing it downloads: the installer's address opens in the
  // browser, which downloads it where the user sees it. Only an https
  // address is opened; a missing or other address does nothing.
  const auto entry = manifest.forPlatform(platformName());
  if (!entry || !entry->bundleUrl) co_return false;
  const QUrl address = *entry->bundleUrl;
  // Parsing already holds bundleUrl to this rule, but the field is public and a manifest can be
  // built without fromJson.
  if (address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || address.host().isEmpty())
    co_return false;
  // Without a browser the message bar gives the address to copy.
  co_return openOutsideLink(context, address, QStringLiteral("the installer"));
}

namespace {

// The apply step of the gate and the sheet: the client keeps running and a
// gate stays.
QCoro::Task<> applyUpdate(QPointer<QWidget> context, UpdateManifest manifest) {
  bool opened = false;
  try {
    // The action runs detached with nobody awaiting it, so an exception is turned into "not
    // opened" here.
    opened = co_await updateEnvironment().apply(context, std::move(manifest));
  } catch (...) {
    opened = false;
  }
  // A refused address does nothing; an address the browser could not take
  // was shown with its copy action by the apply step itself.
  if (!opened) log("Update", QStringLiteral("the installer's address was not opened"));
}

// The action holds its own copy of the manifest and passes a fresh copy to applyUpdate, so it can
// be triggered more than once and after the run that made it has ended.
std::function<void()> applyAction(QPointer<QWidget> context, const UpdateManifest& manifest) {
  return [context, manifest] { startDetached(applyUpdate(context, manifest)); };
}

struct PatchRun {
  Completer<_PatchOutcome> done;
};

// Carries the patch layer's outcome to the waiting run. checking is cleared before done completes,
// so whoever resumes on the future finds the session open to a new run.
QCoro::Task<> runPatchLayerInto(Completer<_PatchOutcome> done, QPointer<QWidget> context, std::optional<int> floor,
                                UpdateSession& session, bool showUpToDate) {
  CodePushPatchService& service = updateEnvironment().patches ? *updateEnvironment().patches : defaultPatchService();
  std::function<QCoro::Task<RestartOutcome>(QWidget*)> restart = updateEnvironment().restart;
  QCoro::Task<_PatchOutcome> layer =
      _runPatchLayer(context, floor, platformName(), showUpToDate, RestartMarkerStore{}, service, restart, session);
  _PatchOutcome outcome = co_await std::move(layer);
  session.checking = false;
  done.complete(std::move(outcome));
}

}  // namespace

bool _modalOnTop(const QWidget* context) {
  if (!context) return false;
  return QorModal::topmost(context->window()) != nullptr;
}

void _snack(QWidget* context, const QString& text) {
  if (!context) return;
  hideSnackBar(context);
  showSnackBar(context, text);
}

// gateShown is set before the first suspension and holds until the page is gone; new runs and the
// waiting note both look at it. The gate passes to the page, or is deleted here when there is no
// window to put it on, so the caller must not use it afterwards.
QCoro::Task<> _showBlocking(QWidget* context, UpdateSession& session, QWidget* gate) {
  session.gateShown = true;
  if (!context || !context->window()) {
    delete gate;
    session.gateShown = false;
    co_return;
  }
  auto* page = new BlockingPage(context->window(), gate);
  co_await page->gone();
  session.gateShown = false;
}

QCoro::Task<> runUpdateCheck(QWidget* context, bool showUpToDate) {
  // The widget can be destroyed during any wait below, so after a co_await it is reached through
  // this pointer, which then reads as null.
  QPointer<QWidget> guard(context);
  if (!showUpToDate)
    UpdateRechecks::instance().watch(context, [](QWidget* c) -> QCoro::Task<> { return runUpdateCheck(c, false); });
  UpdateSession& session = UpdateSession::instance();
  if (session.gateShown) co_return;
  if (session.checking) {
    if (showUpToDate) _snack(guard, QStringLiteral("Already checking for updates\u2026"));
    co_return;
  }
  UpdateService service(updateEnvironment().fetch, runningRelease(), platformName());
  UpdateSnoozeStore snooze;
  // Set before the first co_await, or a second run could slip in during the fetch. It must be
  // cleared on the early exits below; past those, runPatchLayerInto clears it.
  session.checking = true;
  UpdateStatus status = UpToDate{};
  try {
    status = co_await withTimeLimit(service.check(), kCheckLimit, QStringLiteral("update check"));
  } catch (...) {
    // A failure here leaves a status without a manifest, which a manual run later reports as a
    // check that could not be made.
    status = UpToDate{};
  }
  if (!guard) {
    session.checking = false;
    co_return;
  }
  const UpdateAction action = actionFor(status);
  const std::optional<UpdateManifest> manifest = manifestOf(status);
  if (action == UpdateAction::gate && manifest) {
    // Cleared before the wait because the gate may stay for as long as the app runs; gateShown
    // keeps other runs out meanwhile.
    session.checking = false;
    auto* gate = new ForcedUpdateGate(*manifest, applyAction(guard, *manifest));
    QCoro::Task<> blocking = _showBlocking(guard, session, gate);
    co_await std::move(blocking);
    session.checking = false;
    co_return;
  }

  // The layer gets a copy of the completer that feeds the future awaited further down. An
  // automatic run does not wait for it, and the layer carries on by itself.
  Completer<_PatchOutcome> patchDone;
  startDetached(runPatchLayerInto(patchDone, guard, patchFloorFor(manifest, platformName()), session, showUpToDate));

  bool sheetShown = false;
  if (action == UpdateAction::sheet && manifest) {
    const QString version = manifest->version;
    // A snooze that cannot be read counts as none (the store says so), so
    // the run always reaches its end and the prompts after it.
    const bool skip = !showUpToDate && (session.offeredVersions.contains(version) || snooze.isSnoozed(version));
    // The patch layer is already running and may have put up its restart gate, so gateShown is
    // looked at again here.
    if (!skip && guard && !session.gateShown) {
      // Recorded before the sheet opens: later automatic runs of this process skip the version
      // whatever the user picks, while "Later" also lasts across restarts.
      session.offeredVersions.insert(version);
      sheetShown = true;
      std::function<void()> onUpdate = applyAction(guard, *manifest);
      std::function<void()> onLater = [version] { UpdateSnoozeStore().recordDismissed(version); };
      QCoro::Task<> sheet = UpdateAvailableSheet::show(guard, *manifest, std::move(onUpdate), std::move(onLater));
      co_await std::move(sheet);
    }
  }
  if (!showUpToDate) co_return;

  const _PatchOutcome patch = co_await patchDone.future();
  // A prompt already on screen is answer enough; the messages below are for a manual run that has
  // shown nothing yet.
  if (patch.handled || sheetShown || !guard) co_return;
  if (patch.check.downloadFailed) {
    _snack(guard, QStringLiteral("Couldn't download the update right now. ") + kAppName +
                      QStringLiteral(" will try again later."));
  } else if (!manifest) {
    // Nothing answered: saying "latest" here would be a guess.
    _snack(guard, QStringLiteral("Could not check for updates. Try again later."));
  } else {
    const std::optional<int> current = patch.check.currentPatch;
    QString label = runningRelease();
    // Release 0.6.1 with patch 3 reads "0.6.1, patch 3"; with patch 0 or none it stays "0.6.1".
    if (current && *current > 0) label += QStringLiteral(", patch %1").arg(*current);
    _snack(guard, QStringLiteral("You're on the latest version (") + label + QStringLiteral(")."));
  }
}

QCoro::Task<_PatchOutcome> _runPatchLayer(QPointer<QWidget> context, std::optional<int> floor, QString platform,
                                          bool showUpToDate, RestartMarkerStore markers,
                                          CodePushPatchService& service,
                                          std::function<QCoro::Task<RestartOutcome>(QWidget*)> restart,
                                          UpdateSession& session) {
  _PatchOutcome outcome;
  try {
    // Stays empty on an automatic run, so a download in the background is not announced.
    std::function<void()> onDownloadStart;
    if (showUpToDate)
      onDownloadStart = [context] {
        if (context) _snack(context, QStringLiteral("Downloading an update\u2026"));
      };
    try {
      outcome.check = co_await withTimeLimit(checkPatches(service, floor, onDownloadStart), kPatchLimit,
                                             QStringLiteral("patch check"));
    } catch (...) {
      outcome.check = PatchCheck::notAvailable();
    }
    const PatchCheck check = outcome.check;
    if (!check.available) co_return outcome;
    activePatchNumber().setValue(check.currentPatch);
    if (!session.restartMarkerRead) {
      // Read once per process, since the restart action below records a marker of its own that a
      // later check would mistake for a failed restart. With a marker for patch 5 of this release,
      // running patch 3 (or none, taken as 0) means the restart failed; running patch 5 does not.
      session.restartMarkerRead = true;
      if (const auto marker = markers.take())
        if (sameRelease(marker->release, runningRelease()) && check.currentPatch.value_or(0) < marker->patch)
          session.restartFailed = true;
    }
    if (!context) co_return outcome;

    std::optional<PatchRestartAction> action;
    if (restart && check.nextPatch && !session.restartFailed) {
      const int next = *check.nextPatch;
      action = [context, restart, next]() -> QCoro::Task<RestartOutcome> {
        RestartMarkerStore store;
        // Recorded before restarting, as the next process is the one to read it. If the restart
        // does not start, the marker is taken back, or the next launch would count a failure.
        store.record(next);
        RestartOutcome result = RestartOutcome::failed;
        try {
          result = co_await restart(context);
        } catch (...) {
          result = RestartOutcome::failed;
        }
        if (result != RestartOutcome::started) store.take();
        co_return result;
      };
    }
    // After a failed restart the gate is left out, since it would ask for the same step again; the
    // run goes on to the note instead.
    if (check.belowFloor && !session.restartFailed) {
      session.checking = false;
      std::optional<RestartRequiredGate::RestartAction> gateAction;
      if (action) gateAction = *action;
      auto* gate = new RestartRequiredGate(platform, gateAction);
      QCoro::Task<> blocking = _showBlocking(context, session, gate);
      co_await std::move(blocking);
      outcome.handled = true;
      co_return outcome;
    }
    // An automatic run shows the note once per process; a manual one may show it again.
    if (!check.restartNeeded || (!showUpToDate && session.patchNoteShown)) co_return outcome;
    UpdateSession* s = &session;
    // This can run after the coroutine has returned, from _showNoteWhenFree, so it captures by
    // value and reaches the session through a pointer.
    auto show = [context, action, platform, s] {
      s->patchNoteShown = true;
      if (context) showPatchReadyPrompt(context, action, platform, s->restartFailed);
    };
    // An automatic note waits until the overlay is gone, and handled stays false because nothing
    // is on screen yet. A manual run shows it at once.
    if (!showUpToDate && _modalOnTop(context)) {
      startDetached(_showNoteWhenFree(context, session, show));
      co_return outcome;
    }
    show();
    outcome.handled = true;
  } catch (...) {
    outcome.handled = false;
  }
  co_return outcome;
}

void showPatchReadyPrompt(QWidget* context, std::optional<PatchRestartAction> restart, const QString& platform,
                          bool restartFailed) {
  if (!context) return;
  // Only the Windows program restarts itself from the note.
  if (restartFailed || platform != u"windows") restart.reset();
  hideSnackBar(context);
  const QString text = restartFailed ? QString(kAppName + QStringLiteral(" couldn't switch to the update by restarting. "
                                                                         "Close it and open it again to use it."))
                                     : QString(QStringLiteral("Update ready \u2014 restart ") + kAppName +
                                               QStringLiteral(" to use it."));
  if (!restart) {
    // Nothing to act on: the note with its close icon alone.
    showClosableSnackBar(context, text, 10s);
    return;
  }
  QPointer<QWidget> guard(context);
  const PatchRestartAction action = *restart;
  showClosableSnackBar(
      context, text, 10s, QStringLiteral("Restart"),
      [guard, action] {
        // guard and action are parameters, not captures: parameters are copied into the
        // coroutine's frame, while captures would end with the lambda object. The copied action
        // also keeps its own captures alive during the await.
        startDetached([](QPointer<QWidget> guard, PatchRestartAction action) -> QCoro::Task<> {
          const RestartOutcome outcome = co_await action();
          if (outcome == RestartOutcome::failed && guard)
            showSnackBar(guard, kAppName + QStringLiteral(" couldn't restart itself. Close it and open it again."));
        }(guard, action));
      });
}

// Polls until no overlay covers the window, then shows the note. patchNotePending allows one
// waiter at a time. Only blocked polls count: at 2 seconds each, 900 of them reach the 30-minute
// limit and the waiter gives up, leaving patchNoteShown false so a later check can try again.
QCoro::Task<> _showNoteWhenFree(QPointer<QWidget> context, UpdateSession& session, std::function<void()> show) {
  if (session.patchNotePending) co_return;
  session.patchNotePending = true;
  Micros waited{0};
  while (waited < kNoteGiveUp) {
    co_await delay(kNotePoll);
    // Looked at again after each delay: the widget may be gone, a manual run may have shown the
    // note, or a gate may have come up.
    if (!context || session.patchNoteShown || session.gateShown) break;
    if (_modalOnTop(context)) {
      waited += kNotePoll;
      continue;
    }
    show();
    break;
  }
  session.patchNotePending = false;
}

}  // namespace qor
