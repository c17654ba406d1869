#pragma once

#include "app/core/update/app_restarter.h"
#include "app/core/update/patch_policy.h"
#include "app/core/update/update_session.h"
#include "app/core/update/update_status.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qor {

// What a run uses from outside; tests replace each piece.
struct UpdateEnvironment {
  std::function<QCoro::Task<std::optional<UpdateManifest>>()> fetch;
  // Opens the installer's https address in the browser; false when there
  // is none or it could not be opened.
  std::function<QCoro::Task<bool>(QWidget* context, UpdateManifest manifest)> apply;
  std::function<QCoro::Task<RestartOutcome>(QWidget* context)> restart;
  CodePushPatchService* patches = nullptr;  // none: defaultPatchService()
};
UpdateEnvironment& updateEnvironment();
void resetUpdateEnvironmentForTesting();

inline constexpr Micros kCheckLimit = std::chrono::seconds(30);
inline constexpr Micros kPatchLimit = std::chrono::seconds(180);
inline constexpr Micros kNotePoll = std::chrono::seconds(2);
inline constexpr Micros kNoteGiveUp = std::chrono::minutes(30);

// The self-update's one entry: after the shell's first frame (automatic) and
// from the settings page's "Check" (showUpToDate: the user also hears that
// nothing is new, or that the check could not be made).
QCoro::Task<> runUpdateCheck(QWidget* context, bool showUpToDate = false);

struct _PatchOutcome {
  PatchCheck check;
  bool handled = false;  // the layer put the restart gate or the note on screen
};
QCoro::Task<_PatchOutcome> _runPatchLayer(QPointer<QWidget> context, std::optional<int> floor, QString platform,
                                          bool showUpToDate, RestartMarkerStore markers,
                                          CodePushPatchService& service,
                                          std::function<QCoro::Task<RestartOutcome>(QWidget*)> restart,
                                          UpdateSession& session);

using PatchRestartAction = std::function<QCoro::Task<RestartOutcome>()>;
void showPatchReadyPrompt(QWidget* context, std::optional<PatchRestartAction> restart, const QString& platform,
                          bool restartFailed);
QCoro::Task<> _showNoteWhenFree(QPointer<QWidget> context, UpdateSession& session, std::function<void()> show);

// Shows `gate` as a page over the whole window until it goes.
QCoro::Task<> _showBlocking(QWidget* context, UpdateSession& session, QWidget* gate);
// True when an overlay (dialog, sheet) covers the context's window.
bool _modalOnTop(const QWidget* context);
void _snack(QWidget* context, const QString& text);

// The apply step's default: the manifest's installer address for this
// platform, https only, opened in the browser (its address to copy when no
// browser can be opened). Nothing is downloaded or run by the app.
QCoro::Task<bool> openInstallerAddress(QWidget* context, UpdateManifest manifest);

}  // namespace qor
