#pragma once

#include "app/features/race_calls/race_calls_api.h"
#include "app/features/race_radio/models/deck_test_press.h"

#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace qor {

class QorStateText;

// "/settings/race-radio/deck-test": listens on the signed-in user's deck
// channel and lists the presses of the app's keys on a paired Stream Deck as
// they arrive, newest first (at most 20), each with its arrival time and how
// long it took. Presses live as long as the screen; signed out nothing is
// joined.
class DeckSelfTestScreen : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxPresses = 20;

  // `channel`: the deck channel to listen on; the backend's when none.
  explicit DeckSelfTestScreen(std::unique_ptr<DeckMeChannel> channel = nullptr, QWidget* parent = nullptr);
  ~DeckSelfTestScreen() override;

  RaceCallFeedStatus status() const { return status_; }
  const QList<DeckTestPress>& presses() const { return presses_; }

 private:
  void join();
  void onEvent(const QString& kind, const QJsonObject& payload);
  void rebuild();

  std::optional<QString> userId_;
  std::unique_ptr<DeckMeChannel> channel_;
  RaceCallFeedStatus status_ = RaceCallFeedStatus::idle;
  QList<DeckTestPress> presses_;

  QorStateText* statusLine_ = nullptr;
  QWidget* retry_ = nullptr;
  QWidget* empty_ = nullptr;
  QWidget* caption_ = nullptr;
  QVBoxLayout* rows_ = nullptr;
};

}  // namespace qor
