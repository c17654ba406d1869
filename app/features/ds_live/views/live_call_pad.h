#pragma once

#include "app/features/race_calls/race_calls_api.h"
#include "lib/ui/motion/animated_value.h"
#include "lib/ui/motion/animation.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

namespace qor {

class LiveOverpaint;
class LiveRaceController;
struct LiveRosterRider;
class QorTextLine;

// Who holds the race call as the pad's header says it: the holder's line,
// else "You can call" when the viewer may send calls, else nothing (also
// while the call context is not known).
QString liveCallHolderLine(const std::optional<RaceCallContext>& context);
// "CALL · ALL" without a selected rider, else "CALL · " and his full name in capitals.
QString liveCallTargetLine(const std::optional<LiveRosterRider>& selected);
// A target chip's label: the line-up slot and the first word of the name.
QString liveCallChipLabel(const LiveRosterRider& rider);
// The words the pad offers: those for one rider while a rider is selected,
// else those for everybody, at most twelve.
QList<RaceCallWord> liveCallWords(bool riderSelected);
// The first twelve of the words offered: the grid has room for no more.
QList<RaceCallWord> liveCallWords(const QList<RaceCallWord>& offered);
// A word's key hint: its pad letter in capitals, after "⇧" when typed with
// Shift; none without a letter.
std::optional<QString> liveCallKeyHint(const RaceCallWord& word);

// What the latest call box says under the call's text.
struct LastCallStatus {
  QString text;
  bool answered = false;  // every recipient answered
};
// The answers line over the context's call targets, or the call's footer
// without a context or answers to tell. Fully answered only with a context,
// at least one answer and at least as many answers as recipients.
LastCallStatus lastCallStatus(const RaceCallEvent& call, const RaceCallFeedState& feed,
                              const std::optional<RaceCallContext>& context);

// A target of the live call pad: a stadium 44 high with its label centred,
// tinted and outlined in the accent colour while selected. A change of
// selection moves its look over 200 ms; the whole chip is the tap area.
class TargetChip : public QAbstractButton {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kChange{200};

  TargetChip(const QString& label, bool selected, std::function<void()> onTap, QWidget* parent = nullptr);
  void setSelected(bool selected);
  bool selected() const { return selected_; }
  const QString& label() const { return label_; }
  // How far the look has moved towards selected, 0..1.
  double shownSelection() const { return shown_.value(); }
  QColor shownFill() const;
  QColor shownOutline() const;
  QColor shownLabel() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {44, 44}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString label_;
  bool selected_;
  AnimatedValue<double> shown_;
};

// One call word of the live pad: outlined (the crash word in the error
// colour), its label and, when asked for, its key hint centred; a label
// too long for the button fades out at the end instead of wrapping.
class LiveWordButton : public QAbstractButton {
  Q_OBJECT
 public:
  LiveWordButton(const RaceCallWord& word, bool showKey, QWidget* parent = nullptr);
  const RaceCallWord& word() const { return word_; }
  const std::optional<QString>& keyHint() const { return hint_; }
  QColor outlineColor() const;
  QColor labelColor() const;
  // Whether the label does not fit and fades at its end.
  bool fades() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int hintRoom() const;

  RaceCallWord word_;
  std::optional<QString> hint_;
};

// The latest call of the race with its answers: a status symbol beside the
// call's text over its answers line (or its footer), a check in the success
// colour once every recipient answered, a clock in the warning colour until
// then. Keyed by the call's id.
class LastCallBox : public QWidget {
  Q_OBJECT
 public:
  LastCallBox(LiveRaceController& controller, RaceCallEvent call, QWidget* parent = nullptr);
  // The same call again with what the feed now holds.
  void set(RaceCallEvent call);
  const RaceCallEvent& call() const { return call_; }
  const LastCallStatus& status() const { return status_; }
  QString shownText() const;
  QColor statusColor() const;
  char16_t symbol() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QPointer<LiveRaceController> controller_;
  RaceCallEvent call_;
  LastCallStatus status_;
  bool shown_ = false;
  QorTextLine* text_;
  QorTextLine* line_;
};

struct LiveCallPadOptions {
  bool showTargets = true;  // the target chips
  bool showKeys = true;     // each word's key letter
};

// The live cockpit's "Calls" panel: who holds the race call, a chip per
// roster rider and one for everybody, the call words for that target as a
// grid of buttons, and the latest call with its answers. It follows the
// controller on its own and keeps nothing of its own: the selection is the
// controller's, sending is the race-call controller's. A word button hands
// its word to `onWord`; every button waits while a call is on its way.
class LiveCallPad : public QWidget {
 public:
  using WordAction = std::function<void(const RaceCallWord&)>;
  static constexpr int kMaxWords = 12;
  static constexpr int kWordHeight = 44;
  static constexpr int kWordGap = 6;
  static constexpr std::chrono::milliseconds kCrossFade{250};

  LiveCallPad(LiveRaceController& controller, WordAction onWord, LiveCallPadOptions options = {},
              QWidget* parent = nullptr);
  ~LiveCallPad() override;

  // Shows what the controller holds now.
  void refresh();

  QString holderText() const;
  QColor holderColor() const;
  QString targetText() const;
  QList<TargetChip*> chips() const;
  QList<LiveWordButton*> words() const;
  // The latest call's box, or none while "No calls yet" shows.
  LastCallBox* lastCall() const;
  // The opacity the latest call's view is drawn at (below 1 while it fades in).
  double latestOpacity() const;

 private:
  class WordGrid;

  void buildChips();
  void refreshWords();
  void refreshLatest();
  void showLatest(QWidget* next);
  void onFadeFrame();

  QPointer<LiveRaceController> controller_;
  WordAction onWord_;
  LiveCallPadOptions options_;
  QorTextLine* holder_;
  std::optional<bool> holderMine_;
  QWidget* chipRow_ = nullptr;
  QList<TargetChip*> chips_;
  TargetChip* allChip_ = nullptr;
  QorTextLine* target_;
  WordGrid* grid_;
  std::optional<bool> wordsForRider_;
  QWidget* latestHost_;
  QWidget* latest_ = nullptr;
  QWidget* leaving_ = nullptr;
  LiveOverpaint* inEffect_ = nullptr;
  LiveOverpaint* outEffect_ = nullptr;
  Animation fade_;
};

}  // namespace qor
