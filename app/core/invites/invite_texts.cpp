/*
 * Turns the backend's reason and outcome strings into the sentences an invite screen shows. A
 * preview's reason goes through invalidInviteLine, a refusal through inviteRefusalLine, and the
 * answer to a join through afterJoinTexts, which also picks the route of the next button. All
 * three end in a general sentence, so a string the code does not know still gets readable words.
 */
#include "app/core/invites/invite_texts.h"

#include "app/core/invites/pending_invite_store.h"

#include <QHash>

namespace qor {

QString effectiveInviteCode(const QString& pathText) {
  // "abcd-2345" becomes "ABCD2345"; "hello" does not have the shape of a code, so it comes out as
  // "HELLO", with nothing stripped or mapped.
  return normalizeInviteCode(pathText).value_or(pathText.toUpper());
}

QString invalidInviteLine(const std::optional<QString>& reason, const QString& name) {
  // An empty optional equals neither literal, so a missing reason falls through to the general
  // sentence.
  if (reason == u"expired") return QStringLiteral("This invite link has expired — ask ") + name + QStringLiteral(" for a new one.");
  if (reason == u"used_up")
    return QStringLiteral("This invite link has been used up — ask ") + name + QStringLiteral(" for a new one.");
  return QStringLiteral("That invite link is not valid any more. Ask your team for a new one, or check the code.");
}

std::optional<QString> inviteRefusalLine(const std::optional<QString>& reason) {
  // The check has to come before the lookup, which dereferences reason.
  if (!reason) return std::nullopt;
  static const QHash<QString, QString> lines{
      {QStringLiteral("not_recruiting"),
       QStringLiteral("This team is not recruiting right now — ask your captain to turn recruiting on.")},
      {QStringLiteral("blocked"), QStringLiteral("This team removed you from its roster or you declined its invite. "
                                                 "Ask its staff to invite you again.")},
      {QStringLiteral("already_member"), QStringLiteral("You are already on this team.")},
      {QStringLiteral("under_contract"),
       QStringLiteral("You are under contract with another League team — ask to be released first.")},
      {QStringLiteral("on_a_team"), QStringLiteral("You already ride for a team this season.")},
      {QStringLiteral("pending_application"),
       QStringLiteral("You have a pending application to another team — withdraw it first.")},
      {QStringLiteral("no_zwift_id"), QStringLiteral("This team races the League, so it needs your Zwift ID before "
                                                     "you can apply. Link it here.")},
      {QStringLiteral("banned"), QStringLiteral("Your account is banned from the league.")},
      {QStringLiteral("not_onboarded"), QStringLiteral("Finish setting up your profile first.")},
      {QStringLiteral("no_season"),
       QStringLiteral("Qorvane Dizuro staff are preparing the next season — try again soon.")},
  };
  // A reason that is not in the table still yields a line, so the result is none only when there
  // was no reason at all.
  return lines.value(*reason, QStringLiteral("You cannot join right now."));
}

AfterJoinTexts afterJoinTexts(const QString& outcome, const QString& team) {
  const QString home = QStringLiteral("Go to Home");
  const QString root = QStringLiteral("/");
  if (outcome == u"joined")
    return {QStringLiteral("You're on ") + team,
            QStringLiteral("Welcome aboard. Your team, its calendar and its ZRL rounds are on My Team. Add your Zwift "
                           "ID in Settings before you are picked for ZRL."),
            QStringLiteral("Go to My Team"), QStringLiteral("/my-team")};
  if (outcome == u"applied")
    return {QStringLiteral("Application sent"), team + QStringLiteral(" decides. You hear it in Mail."), home, root};
  if (outcome == u"expired")
    return {QStringLiteral("Invite expired"),
            QStringLiteral("This invite link has expired — ask ") + team + QStringLiteral(" for a new one."), home, root};
  if (outcome == u"used_up")
    return {QStringLiteral("Invite used up"),
            QStringLiteral("This invite link has been used up — ask ") + team + QStringLiteral(" for a new one."), home,
            root};
  // Catches every outcome not matched above, so a new outcome that means success needs its own
  // branch, or the rider is told that the invite is not valid.
  return {QStringLiteral("Invite not valid"),
          QStringLiteral("That invite link is not valid any more. Ask your team for a new one."), home, root};
}

}  // namespace qor
