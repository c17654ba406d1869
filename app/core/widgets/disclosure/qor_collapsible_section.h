#pragma once

#include "lib/ui/motion/animated_value.h"

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace qor {

// What a collapsible section shows and how it decides its state.
struct QorCollapsibleOptions {
  QString title;
  QString subtitle;                     // empty: none
  std::optional<char16_t> leadingIcon;  // a Material icon code point
  std::function<QColor()> leadingIconColor;  // read at each paint; none: the secondary text colour
  std::function<QWidget*()> trailing;   // shown before the chevron
  std::function<QWidget*()> body;       // the part that folds
  bool initiallyOpen = false;
  std::optional<QString> memoryId;  // remember the state on this device
  bool card = false;                // draw the section as a card
  bool keepBodyWhenClosed = false;  // keep the folded body built (its state survives)
  std::optional<bool> open;         // a state given by the parent screen
  bool subtitleWhenOpen = false;
};

// A section of a long screen that the user opens and closes with a tap on
// its header. With a memory id it remembers its state on this device; a
// state that comes from memory or from the default shows without motion,
// a tap or a new state from the parent moves (250 ms open, 150 ms close).
// A folded body is dropped (and built again on opening) unless
// `keepBodyWhenClosed` keeps it, hidden.
class QorCollapsibleSection : public QWidget {
  Q_OBJECT
 public:
  explicit QorCollapsibleSection(QorCollapsibleOptions options, QWidget* parent = nullptr);
  ~QorCollapsibleSection() override;

  bool isOpen() const { return open_; }
  const QorCollapsibleOptions& options() const { return options_; }
  bool animates() const { return animate_; }
  // What a tap on the header runs.
  void toggle();
  // A new state from the parent: taken when it differs from the parent's
  // previous one and from what the section shows.
  void setParentOpen(std::optional<bool> open);
  // A new summary line under the title (a sheet's choices change it).
  void setSubtitle(const QString& subtitle);

  QAbstractButton* header() const;
  // The body while open ("qor-collapsible-body") or kept folded
  // ("qor-collapsible-body-folded"); null otherwise.
  QWidget* body() const { return body_; }
  bool subtitleShown() const;
  // The colour the leading icon is drawn in at this moment.
  QColor leadingIconColor() const;
  // The chevron's turn in degrees (0 closed, 180 open).
  double chevronTurn() const { return turn_.value(); }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Header;
  QCoro::Task<> followMemory();
  void apply(bool moving);
  void placeBody();
  int bodyHeightFor(int width) const;
  bool motion() const;

  QorCollapsibleOptions options_;
  bool open_ = false;
  bool animate_ = false;
  bool shown_ = false;
  Header* header_;
  QWidget* clip_;
  QPointer<QWidget> body_;
  AnimatedValue<double> reveal_;
  AnimatedValue<double> turn_;
  AnimatedValue<double> fade_;
};

}  // namespace qor
