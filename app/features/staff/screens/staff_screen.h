#pragma once

#include "app/core/widgets/qor_screen.h"
#include "app/features/staff/models/staff_member.h"

#include <QPointer>
#include <QSet>

#include <optional>

namespace qor {

// The people who run the current team of the team context (the team an
// admin views as, else the user's own): the owner's card first, then one
// tile per staff member. Holders of "roles.assign" edit a member's team
// roles and give a role to any rider of the roster. A change of team
// reloads with the spinner; a change on the same team only redraws, since
// the edit controls follow the capabilities. From the editor's "Save" until
// the reload after the writes, the edit and assign buttons are disabled.
class StaffScreen : public QorScreen {
  Q_OBJECT
 public:
  explicit StaffScreen(QWidget* parent = nullptr);

  bool canAssign() const;
  const QList<StaffMember>& staff() const { return staff_; }
  bool isSaving() const { return saving_; }

  void editRoles(QString riderId, QString name, QSet<QString> current);
  void assignFromRoster();

 Q_SIGNALS:
  // A save (and its reload) or a roster pick ended, either way.
  void actionSettled();

 protected:
  QCoro::Task<Keep> fetch(LoadOptions options) override;
  void showContent() override;
  QString errorText(const std::exception_ptr& error) const override;
  // "Could not load staff" over the error line, with Retry.
  QWidget* failureView(const std::exception_ptr& error, bool offline, std::function<void()> retry) override;

 private:
  static QCoro::Task<> runEdit(QPointer<StaffScreen> self, QString teamId, QString riderId, QString name,
                               QSet<QString> current);
  static QCoro::Task<> runAssign(QPointer<StaffScreen> self, QString teamId);
  void onTeamContext();
  std::optional<QString> currentTeamId() const;
  QSet<QString> normalizedRoles(const QString& riderId) const;
  void setSaving(bool saving);

  QList<StaffMember> staff_;
  std::optional<QString> lastTeamId_;
  bool saving_ = false;
};

}  // namespace qor
