#pragma once

#include "app/core/widgets/qor_screen.h"
#include "app/features/team_site/views/media_gallery_card.h"
#include "app/features/team_site/views/trophy_cabinet_card.h"

#include <QPointer>

#include <optional>

class QHBoxLayout;

namespace qor {

// The team's showcase ("/team-site") for the team of the user's team
// context: its public page line, its trophy cabinet and its media gallery,
// rebuilt as the context changes (the cards keep what they loaded while the
// team stays). Another team in view (an admin viewing as it) gets the
// "Report this team" menu. Only the team's owner edits trophies: the
// edit-team page that "Add trophy" opens works for the owner alone.
class TeamSiteScreen : public QorScreen {
  Q_OBJECT
 public:
  explicit TeamSiteScreen(QWidget* parent = nullptr);

  TrophyCabinetCard* cabinet() const { return cabinet_; }
  MediaGalleryCard* gallery() const { return gallery_; }
  const std::optional<QString>& teamId() const { return teamId_; }

 protected:
  QCoro::Task<Keep> fetch(LoadOptions options) override;
  void showContent() override;

 private:
  void placeMenu();
  void onTeamContext();

  QHBoxLayout* bar_ = nullptr;
  QPointer<QWidget> menu_;
  QPointer<TrophyCabinetCard> cabinet_;
  QPointer<MediaGalleryCard> gallery_;
  std::optional<QString> teamId_;
  std::optional<QString> ownTeamId_;
  std::optional<QString> viewAsName_;
  bool canEdit_ = false;
  bool keepCards_ = false;
};

}  // namespace qor
