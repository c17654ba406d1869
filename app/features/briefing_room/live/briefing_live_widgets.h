#pragma once

#include "app/features/briefing_room/live/briefing_live_models.h"
#include "lib/ui/motion/animated_value.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace qor {

class TapTarget;

// " · k/3" for the checklist items done, empty when none is.
QString checklistProgress(const BriefingChecklist& checklist);
// How long ago a hand went up: "59s", "1m", "61m"; none without a time.
std::optional<QString> handAge(const std::optional<QDateTime>& at, const QDateTime& now);

using BriefingAvatarOf = std::function<std::optional<QString>(const QString& rk, const QString& name)>;

// The presenter's queue of raised hands with Seen, Give the word and Lower
// buttons, and the switch that pulls a rider into Radio 1:1 with the word.
class HandQueuePanel : public QWidget {
 public:
  struct Options {
    BriefingAvatarOf avatarOf;
    QColor ring;
    LiveBoard board;
    QDateTime now;
    std::function<void(const QString& rk, const QString& action)> onAnswer;  // "ack", "word", "lower"
    bool pull = false;
    std::function<void(bool)> onPull;
    bool showPull = false;
  };
  explicit HandQueuePanel(Options options, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;
};

// Who is ready: the count, the share as a bar, and (unless hidden) a chip
// per ready rider with their checklist progress.
class ReadyBoardPanel : public QWidget {
 public:
  ReadyBoardPanel(const LiveBoard& board, bool hideNames, BriefingAvatarOf avatarOf, QColor ring,
                  QWidget* parent = nullptr);
  double share() const { return share_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  double share_ = 0;
};

// A rider's three pills: hand, ready and checklist.
class RiderLiveBar : public QWidget {
 public:
  struct Options {
    bool handUp = false;
    bool ready = false;
    bool live = false;
    std::function<void()> onHand;
    std::function<void()> onReady;
    std::function<void()> onChecklist;
  };
  explicit RiderLiveBar(Options options, QWidget* parent = nullptr);
};

// Who has the word, and for the presenter the way back to Team Radio.
class WordBanner : public QWidget {
 public:
  WordBanner(const LiveWord& word, const std::optional<QString>& myRk, std::function<void()> onRadioBack,
             QWidget* parent = nullptr);
  // The banner's text for that word and user.
  static QString textOf(const LiveWord& word, const std::optional<QString>& myRk);

 protected:
  void paintEvent(QPaintEvent*) override;
};

// "Presenting · 3 watching", "Live · 3", ...
class PresentingPill : public QWidget {
 public:
  PresentingPill(int watching, bool compact, QWidget* parent = nullptr);
  static QString textOf(int watching, bool compact);
  // As wide as the widest caption of its kind, whatever the count.
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString text_;
  bool compact_;
};

// One pill of the rider's bar: lit or not, the change of look eased.
class LivePill : public QWidget {
 public:
  LivePill(char16_t icon, QString label, bool lit, std::function<void()> onTap, QString key, QString tooltip = {},
           QWidget* parent = nullptr);
  void setLit(bool lit);
  bool lit() const { return lit_.target() > 0.5; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  char16_t icon_;
  QString label_;
  std::function<void()> onTap_;
  AnimatedValue<double> lit_;
};

}  // namespace qor
