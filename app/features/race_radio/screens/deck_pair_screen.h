#pragma once

#include "app/features/race_calls/race_calls_api.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QPushButton;

namespace qor {

class QorSpinner;
class QorStateText;
class QorTextLine;
class RaceDayCard;

// The age of a pairing code as the preview tells it: "1 second ago",
// "N seconds ago" below a minute, then whole minutes ("1 minute ago", "N
// minutes ago"). A negative age (the deck's clock ahead of the backend's)
// counts as 0.
QString deckCodeAge(qint64 seconds);

// "/settings/race-radio/pair-deck": ties a Stream Deck that shows a pairing
// code to the signed-in user. The user types the code, names the deck,
// checks the backend's preview of that deck and confirms; the backend's
// refusals are shown in its own words. A pairing whose answer was lost may
// have gone through, so the screen asks for a fresh preview of the same code
// before it offers Pair again. Answers that arrive after the screen went
// are dropped.
class DeckPairScreen : public QWidget {
  Q_OBJECT
 public:
  // `initialCode`: the route's "code" (only in-app links carry one).
  explicit DeckPairScreen(std::optional<QString> initialCode = std::nullopt, QWidget* parent = nullptr);
  ~DeckPairScreen() override;

  bool isBusy() const { return busy_; }
  const std::optional<DeckPairPreview>& preview() const { return preview_; }
  const std::optional<DeckPairResult>& result() const { return result_; }

 private:
  bool ready() const;
  void check();
  void pair();
  static QCoro::Task<> checkOf(QPointer<DeckPairScreen> self, QString code);
  static QCoro::Task<> pairOf(QPointer<DeckPairScreen> self, QString code, QString label);
  void notMine();
  void pairAnother();
  void codeEdited(const QString& text);
  void sync();
  QWidget* buildForm();
  QWidget* buildDone();

  bool busy_ = false;
  std::optional<QString> error_;
  std::optional<DeckPairPreview> preview_;
  std::optional<DeckPairResult> result_;
  bool writing_ = false;

  QLineEdit* code_ = nullptr;
  QorTextLine* codeCounter_ = nullptr;
  QLineEdit* label_ = nullptr;
  QorTextLine* labelCounter_ = nullptr;
  QorStateText* errorLine_ = nullptr;
  QWidget* submitRow_ = nullptr;
  QPushButton* submit_ = nullptr;
  QorSpinner* submitSpinner_ = nullptr;
  RaceDayCard* previewCard_ = nullptr;
  QorStateText* previewModel_ = nullptr;
  QorStateText* previewAge_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* confirm_ = nullptr;
  QorSpinner* confirmSpinner_ = nullptr;
  QWidget* form_ = nullptr;
  RaceDayCard* done_ = nullptr;
  QorStateText* doneText_ = nullptr;
};

}  // namespace qor
