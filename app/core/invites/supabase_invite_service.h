#pragma once

#include "app/core/invites/invite_records.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace qor {

// The invite procedures: invite links and codes, the team's expected riders,
// sign-on requests to named riders, and the invitations waiting for the
// signed-in rider. Stateless; make one wherever it is needed. Nothing is
// caught: backend failures, refusals and answers of the wrong shape fail the
// task, and the calling screen turns them into its line.
class SupabaseInviteService {
 public:
  QCoro::Task<InvitePreview> preview(QString code) const;
  QCoro::Task<InviteDetails> details(QString code) const;
  QCoro::Task<InviteOutcome> accept(QString code) const;
  QCoro::Task<> decline(QString code) const;

  QCoro::Task<TeamInvite> teamInvite(QString teamId) const;
  // A new link, always valid 14 days for at most 30 uses.
  QCoro::Task<TeamInvite> renew(QString teamId) const;

  QCoro::Task<ExpectedList> expectedList(QString teamId) const;
  QCoro::Task<ExpectedAddResult> addExpected(QString teamId, QString pastedText) const;
  QCoro::Task<> removeExpected(QString teamId, QString entryId) const;
  QCoro::Task<> liftBlock(QString teamId, QString riderId) const;

  // The note goes out trimmed, or as null when it is blank; `liftBlock` also
  // lifts the team's block of the rider.
  QCoro::Task<SignOnSendResult> sendSignOn(QString teamId, QString riderId, bool liftBlock, QString note) const;
  QCoro::Task<QList<SignOnRequest>> signOnRequests(QString teamId) const;

  QCoro::Task<QList<InviteAsk>> myAsks() const;
  QCoro::Task<InviteOutcome> answerAsk(QString entryId, bool accept) const;
};

// Looks riders up by Zwift ID for the mail composer.
class InviteService {
 public:
  static InviteService& instance();
  // At most one row of "riders"; none when no rider has that Zwift ID.
  QCoro::Task<std::optional<InviteCandidate>> findByZwiftId(qint64 zwiftId) const;
};

}  // namespace qor
