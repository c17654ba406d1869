#pragma once

#include "lib/base/clock.h"
#include "lib/base/notifier.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class QVBoxLayout;

namespace qor {

class GlobalPressWatch;

// What the welcome overlay asks of the rest of the app. The defaults ask
// the backend session (a password-recovery session counts as signed out),
// the app's revisions and flags, the logo-moment gate
// (once per installation) and the moment ledger (big moments wait while the
// opening moment plays).
struct WelcomeMomentHooks {
  std::function<bool()> signedIn;
  // True only the first time on this installation; may fail (counts as shown).
  std::function<QCoro::Task<bool>()> claimWelcome;
  // Tells the moment ledger that an opening moment plays (big moments wait).
  std::function<void()> noteOpeningMoment;
  std::function<bool()> logoIntroOn;
  ValueNotifier<int>* authRevision = nullptr;
  ValueNotifier<int>* signInRevision = nullptr;

  static WelcomeMomentHooks defaults();
};

// The first-run welcome: an opaque overlay over the whole app that plays the
// animated logo and then shows "Welcome to" and the wordmark. It plays once
// per installation for a signed-in user, and again after each fresh sign-in;
// any key or pointer press dismisses it (the key still reaches the app).
class WelcomeMoment : public QWidget {
  Q_OBJECT
 public:
  enum class Phase { idle, checking, playing, landed, leaving, done };

  explicit WelcomeMoment(QWidget* parent = nullptr);
  WelcomeMoment(WelcomeMomentHooks hooks, QWidget* parent);
  ~WelcomeMoment() override;

  // The wrapped pages.
  void setChild(QWidget* child);
  Phase phase() const { return phase_; }
  bool isStill() const { return still_; }
  // The overlay ("welcome-moment-overlay") while playing, landed or leaving;
  // the wrapper itself is "welcome-moment".
  QWidget* overlay() const;

  // The logo's box edge for a window's shorter side: 0.9 × side, within 240..600.
  static int logoArea(int shorterSide);
  // The wordmark under "Welcome to": "QORVANE RACING" in the jersey's
  // yellow, 18 px, weight 800, letters 3 px apart (no tagline).
  static QString wordmarkText();
  static QFont wordmarkFont();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Overlay;
  QCoro::Task<> check();
  void onSignIn();
  void play();
  void land();
  void leave();
  void setPhase(Phase phase);
  void installWatch();
  void removeWatch();
  bool signedIn() const;

  WelcomeMomentHooks hooks_;
  Phase phase_ = Phase::idle;
  bool still_ = false;
  bool signedInMeanwhile_ = false;
  bool firstShown_ = false;
  TimerHandle pending_;
  QPointer<GlobalPressWatch> watch_;
  QVBoxLayout* layout_;
  QPointer<Overlay> overlay_;
};

}  // namespace qor
