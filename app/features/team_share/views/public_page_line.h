#pragma once

#include "app/features/team_share/models/team_public_status.h"
#include "lib/base/load_ticket.h"

#include <QString>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace qor {

// The state of a public page line: the team's sharing state (none until
// loaded and after a failed load) and whether its address was copied.
struct PublicPageLineState {
  std::optional<TeamPublicStatus> status;
  bool copied = false;
};

// Tells a team's editors whether the team's public page is on and offers
// "Copy link" while it is live; shows nothing to anyone else, nothing while
// the status is unknown and nothing when it cannot be read. A new team id
// reloads it, and only the answer for the newest team lands.
class PublicPageLine : public QWidget {
  Q_OBJECT
 public:
  explicit PublicPageLine(QString teamId, QWidget* parent = nullptr);

  const QString& teamId() const { return teamId_; }
  // Reloads for another team; "Copied" stays for the life of the view.
  void setTeamId(const QString& teamId);
  const PublicPageLineState& state() const { return state_; }
  // The line's text, empty while nothing shows.
  QString lineText() const;

 private:
  void load();
  static QCoro::Task<> loadInto(QPointer<PublicPageLine> self, LoadTicket ticket, QString teamId);
  void rebuild();
  void copyLink(const QString& address);

  QString teamId_;
  PublicPageLineState state_;
  LoadTickets tickets_;
  QVBoxLayout* layout_ = nullptr;
  QWidget* body_ = nullptr;
};

}  // namespace qor
