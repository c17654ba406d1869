#pragma once

#include "app/core/honours/trophy.h"
#include "lib/base/load_ticket.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;

namespace qor {

// The team site's trophy cabinet: loads the team's trophies when first shown
// (and again for another team) and stands them in the cabinet in the team's
// plinth colour, engraved with their riders, with "Add trophy" (to the
// edit-team page) for editors. A failed read shows its error with "Retry",
// never an empty cabinet. Every result is kept only while the card still
// shows the team it was asked for and the load is the newest.
class TrophyCabinetCard : public QWidget {
  Q_OBJECT
 public:
  TrophyCabinetCard(std::optional<QString> teamId, bool canEdit, QWidget* parent = nullptr);

  // Another team starts a new load (once the card has been shown); the same
  // team keeps what is shown.
  void setTeam(std::optional<QString> teamId);
  void setCanEdit(bool canEdit);

  QCoro::Task<> load();
  QCoro::Task<> loadColour(QString teamId);

  const std::optional<QString>& teamId() const { return teamId_; }
  bool canEdit() const { return canEdit_; }
  bool isLoading() const { return loading_; }
  const QList<Trophy>& trophies() const { return trophies_; }
  const QHash<QString, QStringList>& winners() const { return winners_; }
  const std::optional<QColor>& plinthColour() const { return plinth_; }
  const std::optional<QString>& teamName() const { return teamName_; }
  const std::optional<QString>& leagueStatus() const { return leagueStatus_; }
  bool hasError() const { return static_cast<bool>(error_); }

 Q_SIGNALS:
  // A load finished and what it kept is on screen.
  void settled();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  static QCoro::Task<> readLeagueStatus(QPointer<TrophyCabinetCard> self, QString teamId);
  static QCoro::Task<> readWinners(QPointer<TrophyCabinetCard> self, QString teamId, LoadTicket ticket);
  bool stillFor(const QString& teamId, const LoadTicket& ticket) const;
  void rebuild();
  QPushButton* addButton();

  std::optional<QString> teamId_;
  bool canEdit_ = false;
  bool loading_ = true;
  bool started_ = false;
  LoadTickets loads_;
  QList<Trophy> trophies_;
  QHash<QString, QStringList> winners_;
  std::optional<QColor> plinth_;
  std::optional<QString> teamName_;
  std::optional<QString> leagueStatus_;
  std::exception_ptr error_;
  QWidget* body_ = nullptr;
};

}  // namespace qor
