#pragma once

#include "app/core/widgets/qor_screen.h"
#include "app/core/zrl/zrl_board.h"
#include "app/features/home/models/home_board_model.h"
#include "app/features/home/models/home_profile_values.h"
#include "lib/base/notifier.h"

#include <QPointer>
#include <QString>

#include <optional>

namespace qor {

class HomeBoardCard;

// The manager home at "/": loads the user's identity (home summary and
// team context) and the home board, and hands them to a fixed column of
// cards, each of which decides whether it shows anything. Only the latest
// started load applies; a failed read keeps what was shown (the first failed
// summary offers the profile's retry). The column: mode switch (phones),
// while-away card, desk, get-started, invite asks, is-this-you, Discord
// banner, rider home top, highlights, season progress, then the sections
// "Team report", "Rider profile", "Ride schedule" and "News".
class HomeScreen : public QorScreen {
  Q_OBJECT
 public:
  explicit HomeScreen(QWidget* parent = nullptr);
  ~HomeScreen() override;

  // The board the last load kept; boardChanged() pings when it is replaced.
  const std::optional<HomeBoardModel>& board() const { return board_; }
  Notifier& boardChanged() { return boardChanged_; }
  // The team's ZRL board once the rider's block has loaded it.
  ValueNotifier<std::optional<ZrlBoard>>& zrlBoard() { return zrlBoard_; }
  const std::optional<QString>& displayName() const { return displayName_; }
  const HomeProfileValues& profile() const { return profile_; }
  bool identityLoaded() const { return identityLoaded_; }
  bool summaryLoaded() const { return summaryLoaded_; }
  bool summaryFailed() const { return summaryFailed_; }
  // The profile's retry after a failed first summary.
  void retryIdentity();

  void revisited() override;
  bool keepsFreshOnRevisit() const override { return true; }

 protected:
  QCoro::Task<Keep> fetch(LoadOptions options) override;
  void showContent() override;

 private:
  struct Loaded;
  void keep(const Loaded& loaded);
  void onCacheChanged();
  QWidget* buildColumn();
  QWidget* riderHomeTop(QWidget* column);

  std::optional<HomeBoardModel> board_;
  Notifier boardChanged_;
  ValueNotifier<std::optional<ZrlBoard>> zrlBoard_;
  std::optional<QString> displayName_;
  HomeProfileValues profile_;
  bool identityLoaded_ = false;
  bool summaryLoaded_ = false;
  bool summaryFailed_ = false;
  bool boardFailed_ = false;
  bool changedWhileHidden_ = false;
  bool todoHint_ = false;
  bool zrlHint_ = false;
  QPointer<HomeBoardCard> boardCard_;
  QPointer<QWidget> column_;
};

}  // namespace qor
