#pragma once

#include "app/core/moments/qor_moment_spec.h"
#include "app/core/theme/qor_type.h"
#include "lib/ui/motion/animation.h"

#include <QPointF>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace qor {

class QorMorph;
class QorTextLine;

// One sweep of light across a value that changed; the `index`-th changed
// value of a grid starts 90 ms after the one before. Nothing with motion reduced.
class MailChangeSweep : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kStep{90};
  MailChangeSweep(QWidget* child, int index, int radius = 8, QWidget* parent = nullptr);

  std::chrono::milliseconds delay() const { return kStep * index_; }
  // The band's progress 0..1 (1 once it has passed, and always without motion).
  double sweep() const;
  bool sweeps() const { return static_cast<bool>(controller_); }

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Band;
  QWidget* child_;
  Band* band_;
  int index_;
  int radius_;
  bool started_ = false;
  std::unique_ptr<Animation> controller_;
};

// A text whose leading number counts up from 0 when told to animate
// ("3 seasons" passes "1 season"); any other text is shown as it stands.
class MailCountUpText : public QWidget {
  Q_OBJECT
 public:
  MailCountUpText(QString text, QorTextStyle style, bool animate, QWidget* parent = nullptr);
  // The text shown now; the given text at rest.
  QString shownText() const;
  bool counts() const { return counts_; }
  // What the count shows at the value `v`.
  static QString formatAt(double v, const QString& rest);

  QSize sizeHint() const override;

 private:
  QString text_;
  bool counts_ = false;
  QWidget* view_ = nullptr;
};

// An opened mail's card, or the short note it folds into. A change of the
// flag switches them over 250 ms (at once with motion reduced): the
// incoming view fades in and opens downward from its top edge on the
// emphasized decelerate curve while the outgoing one fades and closes
// toward its top on the emphasized accelerate curve; the view is as tall
// as the taller of the two as they are shown.
class MailFoldAway : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kSwitch{250};
  MailFoldAway(bool folded, QWidget* card, QWidget* note, QWidget* parent = nullptr);
  void setFolded(bool folded);
  bool folded() const;
  QWidget* shown() const { return folded_ ? note_ : card_; }
  bool isSwitching() const { return switch_.isRunning(); }
  // How much of the card and of the note shows: 1 open, 0 closed.
  double cardShown() const;
  double noteShown() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  class Holder;
  void onFrame();
  void place();

  QWidget* card_;
  QWidget* note_;
  Holder* cardHolder_;
  Holder* noteHolder_;
  bool folded_ = false;
  Animation switch_;
};

// The send button of the mail sheets: busy while the send runs, then its
// paper plane flies off while the label fades, and it turns into the result
// pill; a failed send leaves it ready for another try. The send runs at
// most once at a time and never again after it succeeded.
class MailSendButton : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kFlight{400};
  struct Options {
    QString label;
    QString sentLabel;
    QString key;
    std::function<QCoro::Task<bool>()> send;
    std::function<void()> done;
    std::optional<QorMomentSpec> moment;
    bool enabled = true;
  };
  // How the face looks at a point of the fly-out.
  struct Flight {
    QPointF iconOffset;      // from the icon's place at rest, in px
    double iconTurn = 0;     // radians about the icon's centre
    double iconOpacity = 1;
    double labelOpacity = 1;
  };
  explicit MailSendButton(Options options, QWidget* parent = nullptr);

  void setSendEnabled(bool enabled);
  bool isBusy() const { return busy_; }
  bool isSent() const { return sent_; }
  bool isFlying() const { return flying_; }
  QPushButton* button() const;
  QorMorph* morph() const { return morph_; }
  // The fly-out at eased progress t (0 at rest, 1 flown).
  static Flight flightAt(double t);
  // The face as it is drawn now (flown once sent).
  Flight flight() const;
  // The press: ignored while busy, flying or sent.
  QCoro::Task<> press();

 private:
  class Face;
  void refresh();
  void finish();

  Options options_;
  bool busy_ = false;
  bool sent_ = false;
  bool flying_ = false;
  Face* face_;
  QorMorph* morph_;
  Animation flight_;
};

}  // namespace qor
