#pragma once

#include "app/core/invites/invite_records.h"
#include "app/core/widgets/qor_data_screen.h"
#include "app/core/zwift/zwift_id_refusal.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qor {

class SupabaseInviteService;

// What one load of the invite page read: the preview for everyone, and for
// a signed-in user the details (whose preview it is).
struct InviteLoad {
  InvitePreview preview;
  std::optional<InviteDetails> details;
};

// The page of "/invite/:code": which team invites, whether the user can
// join it, and the way in: join (or apply, for a League team), say no,
// link a Zwift ID first, or, signed out, create an account or sign in with
// the code kept on the device. Exactly one view shows: the load failure,
// the spinner, the answer of a join, the "No problem" of a no, the
// invitation, or "Invite not valid". A join's answer and a no are final for
// the life of the page; a load does not undo them.
//
// View keys: "invite-screen"; "invite-card" with "invite-title" and
// "invite-line"; "invite-retry", "invite-join", "invite-setup",
// "invite-link-zwift", "invite-no-thanks", "invite-create-account",
// "invite-sign-in", "invite-done" (the after-join and "No problem" button);
// "invite-owner", "invite-will-leave", "invite-refusal", "invite-hint".
class InviteScreen : public QorDataScreen<InviteLoad> {
  Q_OBJECT
 public:
  // Claims a Zwift ID for the signed-in rider (claimMyZwiftIdOrThrow).
  using ClaimZwiftId = std::function<QCoro::Task<>(std::optional<qint64> zwiftId)>;
  // Asks for the Zwift ID (showZwiftIdDialog with its defaults); none when dismissed.
  using PickZwiftId = std::function<QCoro::Task<std::optional<ZwiftIdChoice>>(QWidget* context)>;

  InviteScreen(QString pathText, std::shared_ptr<SupabaseInviteService> service, ClaimZwiftId claim,
               QWidget* parent = nullptr);
  ~InviteScreen() override;

  // The code every call uses (normalised, else the path text upper-cased).
  const QString& code() const { return code_; }
  bool busy() const { return busy_; }
  const std::optional<InviteOutcome>& outcome() const { return outcome_; }
  bool declined() const { return declined_; }

  // Tests replace the Zwift ID dialog.
  void setPickZwiftId(PickZwiftId pick) { pickZwiftId_ = std::move(pick); }

  QCoro::Task<> join();
  QCoro::Task<> notNow();
  QCoro::Task<> linkZwift();

 protected:
  QCoro::Task<InviteLoad> fetchData(LoadOptions options) override;
  void showContent() override;
  QWidget* failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) override;

 private:
  void setBusy(bool busy);
  void go(const QString& location);
  QString teamName(const QString& fallback) const;
  QWidget* buildCard(QWidget* body);
  QWidget* buildAfterJoin();
  QWidget* buildDeclined();
  QWidget* buildInvalid();
  QWidget* buildInvitation();
  QWidget* buildHeader(QWidget* parent);
  QWidget* signedOutPart(QWidget* parent);
  QWidget* signedInPart(const InviteDetails& details, QWidget* parent);

  QString code_;
  std::shared_ptr<SupabaseInviteService> service_;
  ClaimZwiftId claim_;
  PickZwiftId pickZwiftId_;
  bool busy_ = false;
  std::optional<InviteOutcome> outcome_;
  bool declined_ = false;
  QWidget* appBar_ = nullptr;
};

}  // namespace qor
