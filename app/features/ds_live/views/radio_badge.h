#pragma once

#include "app/features/ds_live/radio/live_radio_state.h"
#include "app/features/ds_live/views/live_painters.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <optional>

namespace qor {

// The speaking mark of a radio member (the swinging bars of the painters).
using Speaking = LiveSpeakingBars;

// One member's team radio state as a symbol on a square of size + 6, with
// the same words as tooltip and accessible name; the speaking bars replace
// the symbol whenever the member speaks.
class RadioBadge : public QWidget {
 public:
  // `state`: none while the member's state is unknown.
  RadioBadge(std::optional<RadioMemberState> state, int size, QWidget* parent = nullptr);
  void setState(std::optional<RadioMemberState> state);

  // "Radio unknown", "Discord not linked", "Not on radio", "Speaking",
  // "In Radio 1:1", "On radio", "Muted", "Deafened".
  static QString textOf(const std::optional<RadioMemberState>& state);
  QString text() const { return textOf(state_); }
  // The speaking bars while shown, else none.
  Speaking* speaking() const { return speaking_; }
  QSize sizeHint() const override { return {size_ + 6, size_ + 6}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void apply();

  int size_;
  std::optional<RadioMemberState> state_;
  Speaking* speaking_ = nullptr;
};

// How current the team radio data is: a 7 px dot and "Live", "No radio
// data", "updated just now" or "updated <n> min ago", green while live.
class RadioFreshness : public QWidget {
 public:
  RadioFreshness(const LiveRadioState& radio, const QDateTime& now, QWidget* parent = nullptr);
  void set(const LiveRadioState& radio, const QDateTime& now);
  const QString& text() const { return text_; }
  QColor color() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString text_;
  bool live_ = false;
};

}  // namespace qor
