#pragma once

#include "app/core/feature/screen_request.h"

#include <QWidget>

namespace qor {

class QorStateText;

// The page of a route whose screen is not part of the app yet: one plain
// text naming the screen (and its gate) and the route, centred a little
// above the middle. Object names: "placeholder-page", its text
// "placeholder-page-text".
class PlaceholderPage : public QWidget {
  Q_OBJECT
 public:
  explicit PlaceholderPage(const ScreenRequest& request, QWidget* parent = nullptr);

  const QString& screenName() const { return screen_; }
  const QString& routePath() const { return route_; }
  QString text() const;
  QorStateText* textView() const { return label_; }

  // "FinancesScreen inside LeagueTeamGate" / "HomeScreen".
  static QString screenTitle(const ScreenRequest& request);

 private:
  void applyStyle();

  QString screen_;
  QString route_;
  QorStateText* label_;
};

}  // namespace qor
