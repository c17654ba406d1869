#pragma once

#include "app/features/discord/controllers/roster_discord_controller.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>

class QHBoxLayout;

namespace qor {

// The words for a failed nudge: the backend's permission refusal names who
// may nudge; anything else asks to check the connection.
QString nudgeErrorMessage(const std::exception_ptr& failure);

// A roster row's Discord badge (key "roster-discord-<rider>"): "Discord
// linked" for a linked rider; for another who has not linked, "Nudge"
// (which asks the backend to remind them) or "Nudged" for 7 days after a
// nudge from this device; nothing on the user's own unlinked row. Once
// nudged it stays so while it lives.
class RosterDiscordBadge : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 96;  // what a row keeps free for it

  explicit RosterDiscordBadge(RosterDiscordBadgeSpec spec, QWidget* parent = nullptr);

  // The same rider's badge with new facts (its nudge state stays).
  void setSpec(const RosterDiscordBadgeSpec& spec);
  const RosterDiscordBadgeSpec& spec() const { return spec_; }
  bool isNudged() const { return nudged_; }
  bool isBusy() const { return busy_; }
  // What "Nudge" does.
  QCoro::Task<> nudge();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static QCoro::Task<> runNudge(QPointer<RosterDiscordBadge> self, RosterDiscordBadgeSpec spec);
  void recall();
  void rebuild();

  RosterDiscordBadgeSpec spec_;
  bool nudged_ = false;
  bool busy_ = false;
  bool shownOnce_ = false;
  QHBoxLayout* layout_ = nullptr;
  QPointer<QWidget> shown_;
};

}  // namespace qor
