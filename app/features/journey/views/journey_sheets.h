#pragma once

#include "app/features/journey/models/journey_records.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace qor {

// The three-page welcome: icon and title ("journey-intro-title-<page>"),
// the page's points, the page dots and Skip / Back / Next ("Start my
// journey" on the last page). `onClose` runs when it asks to close.
class JourneyIntro : public QWidget {
  Q_OBJECT
 public:
  explicit JourneyIntro(std::function<void()> onClose, QWidget* parent = nullptr);
  int page() const { return page_; }
  void setPage(int page);
  static constexpr int kPages = 3;

 private:
  void build();
  std::function<void()> onClose_;
  QVBoxLayout* layout_;
  QWidget* body_ = nullptr;
  int page_ = 0;
};

// What the tutorial sheet explains for one step key: the status line, the
// blurb, the "How it works" topic and the choices. `step` is none for a step
// that is not tracked yet. View key "journey-sheet-<key>"; buttons
// "journey-sheet-rules", "-skip", "-unskip", "-action".
class JourneyTutorialBody : public QWidget {
  Q_OBJECT
 public:
  JourneyTutorialBody(QString key, std::optional<JourneyStep> step, bool banned,
                      std::function<void(JourneySheetChoice)> choose, QWidget* parent = nullptr);
  // The status line's text (empty without a step).
  static QString statusLine(const JourneyStep& step);
};

// Opens the intro in the adaptive sheet "Your Qorvane Dizuro journey"; ends
// when it has closed, whichever way.
QCoro::Task<> showJourneyIntro(QWidget* place);
// Opens the step's tutorial sheet; the choice made, none when closed without one.
QCoro::Task<std::optional<JourneySheetChoice>> showJourneyTutorial(QWidget* place, bool banned,
                                                                  std::optional<JourneyStep> step, QString key);

}  // namespace qor
