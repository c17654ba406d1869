#pragma once

#include "app/features/journey/models/journey_records.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;

namespace qor {

class QorKeptScrollArea;
class ScrollMover;

// "/journey" ("track", "step"): one track of the signed-in user's journey as
// a summary and a card per chapter of step rows, the chapters not tracked
// yet with their explanations, each step's tutorial sheet and its action.
// The data is the shared JourneyStore's, which this page listens to; it
// keeps only its own choices (the track shown, the chapters opened or shut).
// Routes from the backend open only through the deep-link allow-list.
// View keys: "journey-screen", "journey-refresh", "journey-message",
// "journey-retry", "journey-tab-rider", "journey-tab-team",
// "journey-summary", "journey-chapter-<track>:<n>",
// "journey-chapter-toggle-<track>:<n>", "journey-later",
// "journey-later-<key>", "journey-no-team", "journey-replay-intro".
class JourneyScreen : public QWidget {
  Q_OBJECT
 public:
  JourneyScreen(std::optional<QString> track, std::optional<QString> step, QWidget* parent = nullptr);
  ~JourneyScreen() override;

  const std::optional<QString>& selectedTrack() const { return selected_; }
  bool isBusy() const { return busy_; }
  // Shows the other track (as the switch does).
  void selectTrack(const QString& track);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void onChange();
  void start();
  void rebuild();
  QWidget* loadedView(const Journey& journey);
  QWidget* trackTabs(const Journey& journey, const JourneyTrack& shown);
  QWidget* summary(const Journey& journey, const JourneyTrack& track);
  QWidget* chapterCard(const Journey& journey, const JourneyTrack& track, const JourneyChapter& chapter);
  QWidget* laterChapters(const JourneyTrack& track, const QList<int>& chapters);
  QWidget* message(const QString& text, char16_t icon, bool spinner, QPushButton* button);
  QCoro::Task<> showIntro(bool sendSeen);
  QCoro::Task<> open(QString key, std::optional<JourneyStep> step);
  QCoro::Task<> set(QString action, QString key);
  QCoro::Task<> act(JourneyStep step);
  QCoro::Task<> openDeepLink(QString key);
  bool actionOffered(const Journey& journey, const JourneyStep& step) const;

  std::optional<QString> routeStep_;
  std::optional<QString> selected_;
  bool deepLinkHandled_ = false;
  bool introHandled_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool busy_ = false;
  QHash<QString, bool> overrides_;
  QHash<QString, QPointer<QWidget>> anchors_;
  QorKeptScrollArea* scroll_ = nullptr;
  ScrollMover* scroller_ = nullptr;
};

}  // namespace qor
