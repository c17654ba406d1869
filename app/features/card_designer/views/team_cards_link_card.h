#pragma once

#include <QString>
#include <QWidget>

namespace qor {

// The "Team cards" entry of the team look page: one row ["team-cards-link"]
// that opens the card designer of the team ("/my-team/cards/<team id>").
class TeamCardsLinkCard : public QWidget {
  Q_OBJECT
 public:
  explicit TeamCardsLinkCard(QString teamId, QWidget* parent = nullptr);

  // The route the row opens, the team id percent-encoded.
  QString location() const;
  void open();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString teamId_;
};

}  // namespace qor
