/*
 * Words the two yes-or-no questions asked before a rider turns a team down, and passes both
 * through askYes to the shared confirm dialog. The functions only ask: they send nothing to the
 * backend, so the caller must act on a true answer.
 */
#include "app/core/invites/views/invite_dialogs.h"

#include "app/core/widgets/confirm_sheet.h"

namespace qor {

namespace {

// A question about a team: its keys all start with `prefix`. Team names are
// outside text; the dialog shows them plain.
QCoro::Task<bool> askYes(QWidget* context, QString dialogKey, QString prefix, QString title, QString text,
                         QString confirm) {
  // The prefix gives the parts their keys: "invite-no" makes "invite-no-title", "invite-no-text",
  // "invite-no-confirm" and "invite-no-cancel". Changing a prefix therefore renames four keys at
  // once, while the key of the dialog itself is passed separately.
  return confirmInDialog(context, {.dialogKey = dialogKey,
                                   .heading = title,
                                   .headingKey = prefix + QStringLiteral("-title"),
                                   .text = text,
                                   .textKey = prefix + QStringLiteral("-text"),
                                   .yes = confirm,
                                   .yesKey = prefix + QStringLiteral("-confirm"),
                                   .noKey = prefix + QStringLiteral("-cancel")});
}

}  // namespace

QCoro::Task<bool> confirmNoThanks(QWidget* context, QString teamName) {
  // Chosen once, up front, because the name appears in both the heading and the text.
  const QString name = teamName.isEmpty() ? QStringLiteral("this team") : teamName;
  return askYes(context, QStringLiteral("invite-no-dialog"), QStringLiteral("invite-no"),
                QStringLiteral("Say no to ") + name + u'?',
                name + QStringLiteral("'s invite link and code will stop working for you, so you won't be able to "
                                      "join with them. Their staff can still ask you again by name."),
                QStringLiteral("No thanks"));
}

QCoro::Task<bool> confirmDeclineSignOn(QWidget* context, QString teamName) {
  // teamName is used as it comes, in the heading and at the start of the text, so the caller
  // supplies the words to show.
  return askYes(context, QStringLiteral("sign-on-decline-dialog"), QStringLiteral("sign-on-decline"),
                QStringLiteral("Decline the request from ") + teamName + u'?',
                teamName + QStringLiteral(" is told you said no. Their staff can still ask you again later."),
                QStringLiteral("Decline"));
}

}  // namespace qor
