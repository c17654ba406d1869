#pragma once

#include <QWidget>

#include <functional>

namespace qor {

class LogoMotionPlayer;

// The sign-in page's logo intro: the animated logo in the place of the
// wordmark's mark, at most once while the app runs. The first time it is
// shown it decides whether it plays (wouldPlay); a decision to play uses up
// the run's one intro. Either way it then shows the logo player, which calls
// `onDone` when the intro has finished or was skipped (at once when it does
// not play) and ends on the static logo.
class LogoIntro : public QWidget {
  Q_OBJECT
 public:
  LogoIntro(int size, std::function<void()> onDone, QWidget* parent = nullptr);

  // Whether an intro would play now for `view`: not once one has played in
  // this run, and only when the logo may move (the logo-intro flag on,
  // motion not reduced).
  static bool wouldPlay(const QWidget* view);
  // Whether this run's intro has been used up.
  static bool played();
  static void resetForTesting();

  // The player, once the intro has decided (the first time it was shown).
  LogoMotionPlayer* player() const { return player_; }
  QSize sizeHint() const override { return {size_, size_}; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  int size_;
  std::function<void()> onDone_;
  LogoMotionPlayer* player_ = nullptr;
};

}  // namespace qor
