#pragma once

#include "app/features/staff/models/staff_member.h"

#include <QWidget>

#include <functional>

namespace qor {

// The role icon a tile shows when the viewer cannot assign.
char16_t staffRoleIcon(const QString& key);

// One member of the staff page: the owner's card (tinted, "Team Principal")
// or a staff tile, each with role chips; with an edit action the pencil
// button ("staff-edit-{riderId}") stands at the right, else the role icon.
class StaffMemberCard : public QWidget {
  Q_OBJECT
 public:
  StaffMemberCard(const StaffMember& member, std::function<void()> onEdit, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool owner_;
};

}  // namespace qor
