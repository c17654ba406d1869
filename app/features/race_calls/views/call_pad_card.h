#pragma once

#include "app/core/widgets/race_day_card.h"
#include "app/features/race_calls/models/race_call_records.h"
#include "app/features/radio_presence/radio_presence_api.h"
#include "lib/base/notifier.h"

#include <QAbstractButton>
#include <QPointer>

#include <optional>

class QKeyEvent;

namespace qor {

class RaceCallsController;

// A rider's place on the team radio, as a target chip marks it.
enum class ChipRadio { none, on, muted, talking };
// "ChipRadio.on", ... (for log lines).
QString chipRadioText(ChipRadio radio);

// Where the calls go besides the app, from the last call's Discord note and
// whether the team is on the league's Discord.
QString raceCallDiscordLine(const std::optional<QString>& lastDiscord, bool discord);

// A target of the call pad: a rider, a role group or everybody. The label is
// outside text: it is painted as it is and never makes a mnemonic.
class CallTargetChip : public QAbstractButton {
  Q_OBJECT
 public:
  CallTargetChip(const QString& label, char16_t icon, ChipRadio radio, const QString& markKey, bool selected,
                 bool enabled, const QString& key, QWidget* parent = nullptr);
  const QString& label() const { return label_; }
  bool selected() const { return selected_; }
  ChipRadio radio() const { return radio_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {44, 44}; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QString label_;
  char16_t icon_;
  ChipRadio radio_;
  bool selected_;
};

// One call word of the pad: its label in bold, its keyboard letter after it
// ("⇧A" when typed with Shift), its hint as the tooltip.
class CallWordKey : public QAbstractButton {
  Q_OBJECT
 public:
  CallWordKey(const RaceCallWord& word, const std::optional<QString>& keyHint, bool enabled, QWidget* parent = nullptr);
  const RaceCallWord& word() const { return word_; }
  const std::optional<QString>& keyHint() const { return keyHint_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {96, 44}; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  RaceCallWord word_;
  std::optional<QString> keyHint_;
};

// "CALLS" ("race-call-pad"): the card a DS, a staff member or the road
// captain sends race calls from: who holds the call, the targets, the words
// for the chosen target, the last call with its answers and where calls go.
// It is drawn anew whenever the controller notifies. On the desktop the pad
// also takes keys (digits pick a starter, letters send, Esc clears), but
// only while its window is active, its page is the one shown on top, no
// text field has the focus, and never a held key's repeats.
class CallPadCard : public RaceDayCard {
  Q_OBJECT
 public:
  // `selectedRk` (not owned): the rider key shared with a deck, or none.
  CallPadCard(RaceCallsController* controller, std::optional<RadioPresenceState> radio = std::nullopt,
              ValueNotifier<std::optional<QString>>* selectedRk = nullptr, QWidget* parent = nullptr);
  ~CallPadCard() override;

  void setRadio(std::optional<RadioPresenceState> radio);
  void setSelectedRk(ValueNotifier<std::optional<QString>>* selectedRk);
  const std::optional<RaceCallSelection>& selection() const { return selection_; }

  // The pad works from the hardware keyboard (every desktop platform).
  static constexpr bool keyboard() { return true; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebuild();
  QWidget* holderRow(const RaceCallContext& context);
  QWidget* targetChips(const RaceCallContext& context);
  // What a key would do, without doing it; none when the pad does not take it.
  std::function<void()> keyAction(const QKeyEvent& key);
  bool takesKeys() const;
  void select(std::optional<RaceCallSelection> selection, bool writeBack = true);
  void toggle(const RaceCallSelection& selection);
  void send(const RaceCallWord& word);
  void handover(const std::optional<RaceCallRider>& to);
  void onOutside();
  ChipRadio radioOf(const QString& name) const;
  QString selName() const;
  RaceCallTargetKind targetKind() const { return selection_ ? selection_->kind : RaceCallTargetKind::all; }

  QPointer<RaceCallsController> controller_;
  std::optional<RadioPresenceState> radio_;
  QPointer<ValueNotifier<std::optional<QString>>> selectedRk_;
  QMetaObject::Connection selectedRkLink_;
  std::optional<RaceCallSelection> selection_;
};

// Whether a word may be sent in a context: PROTECT needs a leader.
bool raceCallPadAllows(const RaceCallWord& word, const RaceCallContext& context);

}  // namespace qor
