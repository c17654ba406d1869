#pragma once

#include "app/core/feature/screen_request.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QPushButton;

namespace qor {

class QorStateText;

// The page of a route whose screen is not part of the app yet (reached only
// by a typed or outside link: no control offers such a route): one plain text
// saying in words that the page is not built, centred a little above the
// middle. Object names: "placeholder-page", its text
// "placeholder-page-text".
//
// Outside the shell nothing else on screen leads anywhere, so there the page
// also offers the way out: "Go to home" ("placeholder-home", which has the
// focus) and "Sign out" ("placeholder-sign-out").
class PlaceholderPage : public QWidget {
  Q_OBJECT
 public:
  enum class Frame { inShell, fullWindow };

  explicit PlaceholderPage(const ScreenRequest& request, Frame frame = Frame::inShell, QWidget* parent = nullptr);

  const QString& screenName() const { return screen_; }
  const QString& routePath() const { return route_; }
  QString text() const;
  QorStateText* textView() const { return label_; }
  // The way out of a full-window placeholder; null inside the shell.
  QPushButton* homeButton() const { return home_; }
  QPushButton* signOutButton() const { return signOut_; }

  // "People is not built yet." (the navigation's label of the location) or
  // "This page is not built yet.", then a line saying it opens here later.
  static QString textFor(const ScreenRequest& request);
  // "FinancesScreen inside LeagueTeamGate" / "HomeScreen" (for logs and tests).
  static QString screenTitle(const ScreenRequest& request);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void applyStyle();
  void goHome();
  void signOut();
  static QCoro::Task<> runSignOut(QPointer<PlaceholderPage> self);

  QString screen_;
  QString route_;
  QorStateText* label_;
  QPushButton* home_ = nullptr;
  QPushButton* signOut_ = nullptr;
  bool signingOut_ = false;
  bool focused_ = false;
};

}  // namespace qor
