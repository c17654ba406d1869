#pragma once

#include "app/features/season_admin/models/season_basics.h"
#include "app/features/season_admin/models/season_readiness.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace qor {

class QorStateText;

// The builder's last step: what still blocks opening pre-season (each
// blocker leading to the step that fixes it), the calendar's publish state
// and the publish button, and "Open pre-season" after a confirmation. It
// calls no backend itself: `onOpen` opens (publishing for real first) and
// fails with the reason, `publishButton` makes the race builder's publish
// button (none: no button), `onGo` shows another step. A refusal of the
// opening is shown word for word, a line per stage that is not ready.
//
// View keys "open-already", "open-ready", "open-checking", "open-todo-<key>",
// "open-published-state", "open-publish", "open-hold", "open-pre-season",
// "open-progress", "open-message"; the confirmation "open-confirm-dialog",
// "open-confirm", "open-not-yet".
class OpenStep : public QWidget {
  Q_OBJECT
 public:
  using MakeButton = std::function<QWidget*(QWidget* parent)>;

  OpenStep(SeasonBasics season, std::optional<SeasonReadiness> readiness, std::function<QCoro::Task<>()> onOpen,
           MakeButton publishButton, std::function<void(BuilderStep)> onGo, QWidget* parent = nullptr);
  ~OpenStep() override;

  // The builder's newer answer (or the season after a reload); the message stays.
  void setReadiness(const std::optional<SeasonReadiness>& readiness);
  void setSeason(const SeasonBasics& season);

  // The "published" check of the answer, none without one.
  std::optional<SeasonReadinessCheck> check() const;
  // The failing error checks but "published", in the answer's order.
  QList<SeasonReadinessCheck> blocking() const;

  bool isBusy() const { return busy_; }
  const std::optional<QString>& message() const { return message_; }
  bool messageIsError() const { return messageIsError_; }

  static QCoro::Task<> open(QPointer<OpenStep> self);

 private:
  void rebuildState();
  void refresh();

  SeasonBasics season_;
  std::optional<SeasonReadiness> readiness_;
  std::function<QCoro::Task<>()> onOpen_;
  std::function<void(BuilderStep)> onGo_;
  bool busy_ = false;
  std::optional<QString> message_;
  bool messageIsError_ = false;

  QVBoxLayout* state_ = nullptr;
  QorStateText* publishedState_ = nullptr;
  QWidget* holdBox_ = nullptr;
  QPushButton* openButton_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QorStateText* messageLine_ = nullptr;
};

}  // namespace qor
