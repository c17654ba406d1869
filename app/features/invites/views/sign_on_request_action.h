#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace qor {

class QorMorph;
class SupabaseInviteService;

// What the sign-on control on a rider's sheet is given.
struct SignOnActionInputs {
  QString riderId;
  QString riderName;  // already formatted for display
  std::optional<QString> avatarUrl;
  std::optional<QString> riderTeamId;
  std::optional<QString> riderTeamName;
  // The user's own team turned out to be outside the League (the sheet then drops "Make offer").
  std::function<void()> onOutsideTeam;
};

// "Send sign-on request" on a rider's sheet ["rider-sheet-sign-on"], for a
// user whose own team races outside the League and may invite. It resolves
// once, when first shown, and shows nothing until then or when not allowed;
// after a send it turns into the pill "Request sent"
// ["rider-sheet-sign-on-sent"].
class SignOnRequestAction : public QWidget {
  Q_OBJECT
 public:
  SignOnRequestAction(SignOnActionInputs inputs, std::shared_ptr<SupabaseInviteService> service,
                      QWidget* parent = nullptr);

  const std::optional<QString>& teamId() const { return teamId_; }
  bool sent() const { return sent_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void resolve();
  void build();
  void open();

  SignOnActionInputs inputs_;
  std::shared_ptr<SupabaseInviteService> service_;
  std::optional<QString> teamId_;
  QString teamName_;
  bool sent_ = false;
  bool resolving_ = false;
  QorMorph* morph_ = nullptr;
};

}  // namespace qor
