/*
 * Carries out an admin's changes in two stages: a reason is asked for, a dry run on the server
 * says what would happen, a preview shows it, and the real run starts only on confirmation.
 * dryThenDo is the general form, while eraseRiderFlow and mergeRiderFlow add their own questions
 * and checks. The same reason goes with both runs. The flows are coroutines that wait on dialogs
 * and the server, so the context is held by a guarded pointer, checked again after each wait, and
 * the flow ends quietly when it is gone. Results of the real run are told through realRunTold,
 * which separates failed from unknown.
 */
#include "app/features/admin_console/assist/admin_rider_ops.h"

#include "app/core/errors/error_texts.h"
#include "app/core/errors/write_outcome.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/admin_reason.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_dialog_actions.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/snack_bar.h"
#include "app/features/admin_console/assist/admin_pickers.h"
#include "app/features/admin_console/console/admin_console_api.h"
#include "app/features/admin_console/console/admin_loader.h"
#include "lib/base/error.h"
#include "lib/base/log.h"

#include <QCheckBox>
#include <QJsonDocument>
#include <QLabel>
#include <QJsonArray>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

namespace {

// A guarded pointer whose window has closed arrives here as null, and the message is then dropped.
void say(QWidget* messenger, const QString& text, bool error = false) {
  if (!messenger) return;
  if (error)
    showErrorSnackBar(messenger, text);
  else
    showSnackBar(messenger, text);
}

// Makes one line of text from whatever the server put in the field. Text is used as it is, 7 gives
// "7", and null or missing gives "null". What reaches the last line is a list or an object,
// written as compact JSON.
QString valueText(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  if (v.isDouble()) return QString::number(adminInt(v));
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  if (v.isNull() || v.isUndefined()) return QStringLiteral("null");
  return QString::fromUtf8(QJsonDocument::fromVariant(v.toVariant()).toJson(QJsonDocument::Compact));
}

// Turns a task with an answer into one without, as realRunTold expects. The task is moved into
// this coroutine, which keeps it alive until it ends; a failure inside it still reaches the
// caller.
QCoro::Task<> discard(QCoro::Task<QJsonObject> task) {
  co_await std::move(task);
}

// Gives back a failure already caught as a task that fails with it. The co_return is never
// reached, but it is what makes this a coroutine; without it there would be no task to return.
QCoro::Task<> failedTask(std::exception_ptr failure) {
  std::rethrow_exception(failure);
  co_return;
}

// After a lost answer: a fresh dry run tells whether the duplicate still holds rows to move.
QCoro::Task<bool> nothingLeftToMove(QString keepId, QString duplicateId, QString reason) {
  // The last argument makes this a dry run, so asking again moves nothing. The first table that
  // still reports rows settles it as false; zero rows throughout, or no tables, give true. A
  // failure of this call is left to realRunTold, which catches it.
  const QJsonObject again = co_await AdminConsoleApi::instance().mergeRiders(keepId, duplicateId, reason, true);
  for (const QJsonObject& t : adminList(again.value(u"tables")))
    if (adminInt(t.value(u"rows")) > 0) co_return false;
  co_return true;
}

// Just a JSON true counts; a missing field, the number 1 or the text "true" do not.
bool isTrue(const QJsonValue& v) {
  return v.isBool() && v.toBool();
}

// The real run, told through the window's messages taken before the call.
// A lost answer is re-read when the caller can tell; else it is told as lost.
QCoro::Task<> realRunTold(QPointer<QWidget> messenger, std::function<QCoro::Task<>()> call, QString doneText,
                          QString what, std::function<QCoro::Task<bool>()> recheck) {
  // The failure is kept in a variable because co_await is not allowed inside a catch block, and
  // the recheck below has to be awaited.
  std::exception_ptr failure;
  try {
    co_await call();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) {
    say(messenger, doneText);
    co_return;
  }
  log(u"AdminOps", what + QStringLiteral(" failed: ") + errorText(failure));
  // With the outcome unknown, the change may have been made, so it must not be told as failed. A
  // recheck that answers true gives the success text. No recheck, a false answer or a recheck that
  // fails itself gives the "unknown" text, shown as an error.
  if (writeOutcomeUnknown(failure)) {
    bool took = false;
    if (recheck) {
      try {
        took = co_await recheck();
      } catch (...) {
        took = false;
      }
    }
    say(messenger, took ? doneText : adminActionUnknownText(), !took);
    co_return;
  }
  say(messenger, adminOpsErrorText(failure), true);
}

}  // namespace

// A function the server does not have gets the text about updating the server; other failures get
// the usual friendly wording.
QString adminOpsErrorText(const std::exception_ptr& failure) {
  return isMissingServerFunction(failure) ? adminServerUpdateText() : friendlyErrorText(failure);
}

// The result has three cases: nothing means cancelled or dismissed, an answer holding false means
// confirmed, and one holding true means confirmed with the extra box ticked. Callers must test for
// an answer before looking at `extra`; a false in it is still a confirmation.
QCoro::Task<std::optional<PreviewAnswer>> confirmPreview(QWidget* context, QString confirmLabel, QStringList lines,
                                                         QString title, bool destructive,
                                                         std::optional<QString> extraLabel) {
  QorModal::Builder builder = [=](QorModal& modal) -> QWidget* {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("preview-dialog"));
    panel->setMinimumWidth(320);
    panel->setMaximumWidth(520);
    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(QorSpace::s24, QorSpace::s24, QorSpace::s24, QorSpace::s16);
    col->setSpacing(QorSpace::s12);
    col->addWidget(qorPlainLabel(title, QorType::headingStyle(), QStringLiteral("preview-title")));
    auto* content = new QWidget;
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(QorSpace::s8);
    inner->addWidget(qorPlainLabel(QStringLiteral("This is what would happen (nothing has changed yet):"),
                                   QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("preview-caption")));
    for (const QString& line : lines) {
      QLabel* l = qorPlainLabel(QStringLiteral("• ") + line, QorType::bodyStyle(), QStringLiteral("preview-line"));
      l->setWordWrap(true);
      inner->addWidget(l);
    }
    // Stays null without an extra label, and the confirm button then answers false.
    QPointer<QCheckBox> box;
    if (extraLabel) {
      box = new QCheckBox(qorButtonLabel(*extraLabel));
      box->setObjectName(QStringLiteral("preview-extra"));
      inner->addWidget(box);
    }
    // Keeps the lines together at the top when the area is taller than they are.
    inner->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The dialog's own surface shows through the list.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    // Measured after all lines are in. Content 200 high gives a minimum of 200, while content 900
    // high gives 360 and scrolls within the maximum of 420.
    scroll->setMinimumHeight(std::min(360, content->sizeHint().height()));
    scroll->setMaximumHeight(420);
    col->addWidget(scroll);
    QPointer<QorModal> m(&modal);
    QPushButton* cancel = qorButton(QStringLiteral("Cancel"), QStringLiteral("preview-cancel"), QorButtonKind::text);
    // Closes without a value, which the caller of the dialog receives as no answer.
    QObject::connect(cancel, &QPushButton::clicked, panel, [m] {
      if (m) m->close();
    });
    QPushButton* confirm = qorButton(confirmLabel, QStringLiteral("preview-confirm"), QorButtonKind::filled,
                                     destructive ? QorButtonTone::danger : QorButtonTone::accent);
    QObject::connect(confirm, &QPushButton::clicked, panel, [m, box] {
      if (m) m->close(QVariant(box ? box->isChecked() : false));
    });
    col->addWidget(new QorDialogActions({cancel, confirm}));
    return panel;
  };
  const std::optional<bool> answer = co_await showQorDialog<bool>(context, std::move(builder));
  if (!answer) co_return std::nullopt;
  co_return PreviewAnswer{*answer};
}

// The caller supplies the dry run, the function that words its answer and the real run; both runs
// receive the reason typed at the start. `title` heads both dialogs and also names the action in
// the log. A failed dry run is told and ends the flow before anything can be confirmed.
QCoro::Task<> dryThenDo(QWidget* context, QString doneText, std::function<QCoro::Task<QJsonObject>(QString)> dryRun,
                        std::function<QStringList(const QJsonObject&)> lines,
                        std::function<QCoro::Task<>(QString)> realRun, QString title) {
  QPointer<QWidget> ctx(context);
  if (!ctx) co_return;
  const QString check = QStringLiteral("Check");
  const QString message = QStringLiteral("First the server works out what would change; nothing is kept until you confirm.");
  const std::optional<QString> reason = co_await showAdminReasonDialog(ctx, check, message, title);
  if (!reason || !ctx) co_return;
  QJsonObject answer;
  try {
    answer = co_await dryRun(*reason);
  } catch (...) {
    if (ctx) say(ctx->window(), adminOpsErrorText(std::current_exception()), true);
    co_return;
  }
  if (!ctx) co_return;
  QStringList previewLines = lines(answer);
  const QString doIt = QStringLiteral("Do it");
  const std::optional<PreviewAnswer> ok = co_await confirmPreview(ctx, doIt, previewLines, title);
  if (!ok || !ctx) co_return;
  // The window is taken before the real run starts, so the result can still be told if the context
  // widget goes away meanwhile.
  QPointer<QWidget> messenger(ctx->window());
  const QString r = *reason;
  std::function<QCoro::Task<>()> call = [realRun, r]() { return realRun(r); };
  // Left empty because there is no general way to tell whether an action took effect; a lost
  // answer is told as unknown.
  std::function<QCoro::Task<bool>()> noRecheck;
  co_await realRunTold(messenger, std::move(call), doneText, title, std::move(noRecheck));
}

// Without a "will" list the preview still ends with the warning that erasing cannot be undone. The
// contract line depends on the same field for which eraseRiderFlow shows its extra box.
QStringList eraseRiderLines(const QJsonObject& answer) {
  QStringList out;
  for (const QJsonValue& v : answer.value(u"will").toArray()) out.append(valueText(v));
  if (isTrue(answer.value(u"open_contract"))) out.append(QStringLiteral("They have an OPEN CONTRACT: erasing releases it."));
  out.append(QStringLiteral("This cannot be undone."));
  return out;
}

// Writes one line for each table and column: "teams", "captain" and 3 give "teams · captain: 3
// rows", and a count of 1 gives "1 row". The lines on clashes and the ban follow even when there
// is nothing to move.
QStringList mergeRiderLines(const QJsonObject& answer, const QString& duplicate, const QString& kept) {
  QStringList out;
  const QList<QJsonObject> tables = adminList(answer.value(u"tables"));
  if (tables.isEmpty()) out.append(QStringLiteral("Nothing to move: the duplicate has no data."));
  for (const QJsonObject& t : tables) {
    const qint64 rows = adminInt(t.value(u"rows"));
    out.append(valueText(t.value(u"table")) + QStringLiteral(" · ") + valueText(t.value(u"column")) +
               QStringLiteral(": ") + QString::number(rows) + (rows == 1 ? QStringLiteral(" row") : QStringLiteral(" rows")));
  }
  out.append(QStringLiteral("A row that clashes with one ") + kept + QStringLiteral(" already has stays with the duplicate."));
  out.append(duplicate + QStringLiteral(" is then banned \"Merged into ") + kept +
             QStringLiteral("\" and cannot sign in; nothing is deleted."));
  const QJsonValue zwift = answer.value(u"duplicate_zwift_id");
  // Both cases are left out, since valueText would put the word "null" into the sentence.
  if (!zwift.isUndefined() && !zwift.isNull())
    out.append(QStringLiteral("The duplicate's Zwift ID ") + valueText(zwift) +
               QStringLiteral(" stays on it: link it to the kept account with Assist."));
  return out;
}

QCoro::Task<> eraseRiderFlow(QWidget* context, QString name, QString riderId) {
  QPointer<QWidget> ctx(context);
  if (!ctx) co_return;
  const QString check = QStringLiteral("Check");
  const QString message = QStringLiteral("First the server checks what would happen; nothing changes until you confirm.");
  const QString askTitle = QStringLiteral("Erase ") + name + QStringLiteral("'s account?");
  const std::optional<QString> reason =
      co_await showAdminReasonDialog(ctx, check, message, askTitle, std::optional(QorButtonTone::danger));
  if (!reason || !ctx) co_return;
  QJsonObject answer;
  try {
    // The last two arguments are the dry run and the force. This call passes true for both,
    // whereas the real one passes false and the force worked out from the answer and the tick.
    answer = co_await AdminConsoleApi::instance().eraseRider(riderId, *reason, true, true);
  } catch (...) {
    if (ctx) say(ctx->window(), adminOpsErrorText(std::current_exception()), true);
    co_return;
  }
  if (!ctx) co_return;
  const bool openContract = isTrue(answer.value(u"open_contract"));
  const QStringList previewLines = eraseRiderLines(answer);
  const QString eraseNow = QStringLiteral("Erase now");
  const QString previewTitle = QStringLiteral("Erase ") + name + QStringLiteral("'s account");
  // The box is offered only when the dry run reported an open contract; otherwise there is nothing
  // more to agree to.
  const std::optional<QString> extra =
      openContract ? std::optional(QStringLiteral("Erase anyway (the contract is released)")) : std::nullopt;
  const std::optional<PreviewAnswer> ok = co_await confirmPreview(ctx, eraseNow, previewLines, previewTitle, true, extra);
  if (!ok || !ctx) co_return;
  // Confirming without the tick is not taken as consent to release the contract: the flow stops
  // and nothing further is sent.
  if (openContract && !ok->extra) {
    say(ctx->window(), QStringLiteral("Not erased: tick \"Erase anyway\" to release the contract."), true);
    co_return;
  }
  // False without an open contract, true with one and the tick. It rests on the dry run's answer,
  // so a contract opened after that check is sent with force false.
  const bool force = openContract && ok->extra;
  QPointer<QWidget> messenger(ctx->window());
  const QString r = *reason;
  std::function<QCoro::Task<>()> call = [riderId, r, force]() -> QCoro::Task<> {
    return discard(AdminConsoleApi::instance().eraseRider(riderId, r, false, force));
  };
  const QString done = name + QStringLiteral("'s account is erased");
  const QString what = QStringLiteral("Erase");
  // No recheck is given, so if the answer to the erase is lost, the admin is told the outcome is
  // unknown.
  std::function<QCoro::Task<bool>()> noRecheck;
  co_await realRunTold(messenger, std::move(call), done, what, std::move(noRecheck));
}

// Starts from the duplicate and asks for the account to keep. The direction matters in each call:
// the kept id goes first and the duplicate's second, and swapping them would merge the other way
// round.
QCoro::Task<> mergeRiderFlow(QWidget* context, QString duplicateId, QString duplicateName) {
  QPointer<QWidget> ctx(context);
  if (!ctx) co_return;
  const QString pickTitle = QStringLiteral("Keep which account? (") + duplicateName + QStringLiteral(" is the duplicate)");
  const QList<PickedRider> picked = co_await pickRiders(ctx, pickTitle, true);
  if (picked.isEmpty() || !ctx) co_return;
  const PickedRider kept = picked.first();
  // The search may find the duplicate itself, and an account cannot be merged into itself. The
  // check is made here, before a reason is asked for.
  if (kept.riderId == duplicateId) {
    say(ctx->window(), QStringLiteral("Pick the OTHER account (the one to keep)."), true);
    co_return;
  }
  const QString check = QStringLiteral("Check");
  const QString message = QStringLiteral("First the server lists what would move; nothing changes until you confirm.");
  const QString askTitle = QStringLiteral("Merge ") + duplicateName + QStringLiteral(" into ") + kept.displayName + u'?';
  const std::optional<QString> reason = co_await showAdminReasonDialog(ctx, check, message, askTitle);
  if (!reason || !ctx) co_return;
  QJsonObject answer;
  try {
    answer = co_await AdminConsoleApi::instance().mergeRiders(kept.riderId, duplicateId, *reason, true);
  } catch (...) {
    if (ctx) say(ctx->window(), adminOpsErrorText(std::current_exception()), true);
    co_return;
  }
  if (!ctx) co_return;
  const QStringList previewLines = mergeRiderLines(answer, duplicateName, kept.displayName);
  const QString mergeLabel = QStringLiteral("Merge");
  const QString previewTitle = QStringLiteral("Merge into ") + kept.displayName;
  const std::optional<PreviewAnswer> ok = co_await confirmPreview(ctx, mergeLabel, previewLines, previewTitle, true);
  if (!ok || !ctx) co_return;
  QPointer<QWidget> messenger(ctx->window());
  const QString r = *reason;
  // The real run is made here and not inside realRunTold, because the success text depends on the
  // answer, which realRunTold does not see.
  std::exception_ptr failure;
  QJsonObject done;
  try {
    done = co_await AdminConsoleApi::instance().mergeRiders(kept.riderId, duplicateId, r, false);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) {
    qint64 clashes = 0;
    // Counts tables, not rows: with 0, 2 and 5 rows that stayed, the message speaks of 2 tables.
    for (const QJsonObject& t : adminList(done.value(u"tables")))
      if (adminInt(t.value(u"stayed")) > 0) ++clashes;
    say(messenger, clashes > 0 ? QStringLiteral("Merged; %1 table(s) kept rows with the duplicate (clashes)").arg(clashes)
                               : QStringLiteral("Merged"));
    co_return;
  }
  const QString keepId = kept.riderId;
  // Sends nothing again: it fails with the failure already held, so that realRunTold does the
  // logging, the recheck and the wording as for the other actions.
  std::function<QCoro::Task<>()> call = [failure]() { return failedTask(failure); };
  // When the answer was lost and the new dry run finds no rows left to move, the admin is told
  // "Merged", without the count of clashes, because the answer that held it never arrived.
  std::function<QCoro::Task<bool>()> recheck = [keepId, duplicateId, r]() {
    return nothingLeftToMove(keepId, duplicateId, r);
  };
  const QString mergedText = QStringLiteral("Merged");
  const QString what = QStringLiteral("Merge");
  co_await realRunTold(messenger, std::move(call), mergedText, what, std::move(recheck));
}

}  // namespace qor
