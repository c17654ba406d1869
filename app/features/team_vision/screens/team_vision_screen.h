#pragma once

#include "app/core/widgets/qor_screen.h"
#include "app/features/team_vision/models/vision_sections.h"

#include <QPointer>

#include <optional>

class QPushButton;

namespace qor {

// The team's vision in its five sections, for the current team of the team
// context (the team an admin views as, else the user's own). Holders of
// "plan.edit" write it in the editor sheet; the backend may still refuse.
// A change of the team, or of "plan.edit", reloads; the newest load wins.
class TeamVisionScreen : public QorScreen {
  Q_OBJECT
 public:
  explicit TeamVisionScreen(QWidget* parent = nullptr);

  bool canEdit() const { return canEdit_; }
  const std::optional<QString>& teamId() const { return teamId_; }
  const VisionTexts& sections() const { return sections_; }

  void edit();

 Q_SIGNALS:
  // An edit ended (its save and reload included), either way.
  void editSettled();

 protected:
  QCoro::Task<Keep> fetch(LoadOptions options) override;
  void showContent() override;
  QString errorText(const std::exception_ptr& error) const override;

 private:
  static QCoro::Task<> runEdit(QPointer<TeamVisionScreen> self, QString teamId);
  void onTeamContext();
  void placeEditButton();

  QPushButton* editButton_ = nullptr;
  std::optional<QString> teamId_;
  bool canEdit_ = false;
  bool editing_ = false;
  VisionTexts sections_;
};

}  // namespace qor
