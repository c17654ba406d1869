/*
 * Draws a row of jersey segments above one swappable view and lets a tap choose which view is
 * shown. Each segment sits in a TapTarget whose tap calls setJersey, which repaints the segments,
 * has showChoice replace the view through the builder, and then emits the signal. The constructor
 * takes the same showChoice path but emits nothing, so starting at a remembered choice is not
 * reported as a change. The key, label and colour helpers are shared by the picker and its object
 * names.
 */
#include "app/features/standings/views/standings_jerseys_tab.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/tap_target.h"
#include "app/features/standings/views/jersey_parts.h"
#include "lib/ui/layout/layout_builder.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qor {

// Keys become the ends of object names, and setJersey finds the chosen segment by that ending, so
// no key may be the ending of another.
QString standingsJerseyKey(StandingsJersey jersey) {
  switch (jersey) {
    case StandingsJersey::gc:
      return QStringLiteral("gc");
    case StandingsJersey::points:
      return QStringLiteral("points");
    case StandingsJersey::kom:
      return QStringLiteral("kom");
    case StandingsJersey::all:
      break;
  }
  return QStringLiteral("all");
}

QString standingsJerseyLabel(StandingsJersey jersey) {
  switch (jersey) {
    case StandingsJersey::gc:
      return QStringLiteral("GC");
    case StandingsJersey::points:
      return QStringLiteral("Points");
    case StandingsJersey::kom:
      return QStringLiteral("KOM");
    case StandingsJersey::all:
      break;
  }
  return QStringLiteral("All");
}

QColor standingsJerseyColor(StandingsJersey jersey) {
  switch (jersey) {
    case StandingsJersey::gc:
      return QorColors::jerseyYellow();
    case StandingsJersey::points:
      return QorColors::jerseyGreen();
    case StandingsJersey::kom:
      return QorColors::jerseyPolkaDot();
    case StandingsJersey::all:
      break;
  }
  return QorColors::textSecondary();
}

namespace {

// One picker segment: a dot in the jersey's colour (a columns icon for All)
// and the label, filled when chosen.
class JerseySegment : public QWidget {
 public:
  // Mouse events pass through to the TapTarget around the segment, which handles the tap.
  JerseySegment(StandingsJersey jersey, bool selected) : jersey_(jersey), selected_(selected) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void setSelected(bool selected) {
    selected_ = selected;
    update();
  }
  QSize sizeHint() const override {
    // Measured at weight 700 although the chosen label paints at 800. The text box is the widget's
    // width less 36, so the 44 added here leaves 8 px to spare for the heavier weight.
    const QFontMetrics fm(QorType::font(13, 700));
    return {fm.horizontalAdvance(standingsJerseyLabel(jersey_)) + 44, 36};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset centres the 1 px outline on whole pixels, so it stays sharp and inside
    // the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (selected_) {
      p.setPen(Qt::NoPen);
      p.setBrush(qorWithOpacity(QorColors::primary(), 0.16));
      p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }
    p.setPen(QPen(QorColors::border(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const QRectF mark(14, height() / 2.0 - 5, 10, 10);
    if (jersey_ == StandingsJersey::all) {
      p.setPen(QPen(QorColors::textSecondary(), 1.6));
      // Three upright strokes at 1, 5 and 9 px into the 10 px mark.
      for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(mark.left() + 1 + i * 4, mark.top()), QPointF(mark.left() + 1 + i * 4, mark.bottom()));
    } else {
      p.setPen(Qt::NoPen);
      p.setBrush(standingsJerseyColor(jersey_));
      p.drawEllipse(mark);
    }
    p.setFont(QorType::font(13, selected_ ? 800 : 600));
    p.setPen(selected_ ? QorColors::textPrimary() : QorColors::textSecondary());
    p.drawText(QRectF(30, 0, width() - 36, height()), Qt::AlignLeft | Qt::AlignVCenter, standingsJerseyLabel(jersey_));
  }

 private:
  StandingsJersey jersey_;
  bool selected_;
};
}  // namespace

StandingsJerseysTab::StandingsJerseysTab(StandingsJersey initial, Builder builder, QWidget* parent)
    : QWidget(parent), jersey_(initial), builder_(std::move(builder)) {
  setObjectName(QStringLiteral("standings-jerseys-tab"));
  using namespace ui;
  auto* picker = new QWidget;
  picker->setObjectName(QStringLiteral("standings-jersey-picker"));
  auto* row = new QHBoxLayout(picker);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  for (const StandingsJersey j :
       {StandingsJersey::gc, StandingsJersey::points, StandingsJersey::kom, StandingsJersey::all}) {
    auto* segment = new JerseySegment(j, j == jersey_);
    auto* target = new TapTarget(
        segment, [this, j] { setJersey(j); }, {}, standingsJerseyLabel(j), 18);
    target->setFillsChild(true);
    target->setObjectName(QStringLiteral("standings-jersey-choice-") + standingsJerseyKey(j));
    segments_ << target;
    row->addWidget(target);
  }
  row->addStretch();
  // Never wraps: the picker scrolls sideways in a narrow window.
  auto* scroller = new QScrollArea;
  scroller->setWidget(picker);
  scroller->setWidgetResizable(true);
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroller->setFixedHeight(48);
  scroller->setStyleSheet(QStringLiteral("background: transparent;"));
  holder_ = new QWidget;
  holder_->setObjectName(QStringLiteral("standings-jersey-view"));
  auto* holderLayout = new QVBoxLayout(holder_);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  Column{gap(8), scroller, grow(holder_)}.into(this);
  showChoice();
}

void StandingsJerseysTab::setJersey(StandingsJersey jersey) {
  if (jersey == jersey_) return;
  jersey_ = jersey;
  for (TapTarget* target : segments_) {
    // The cast is unchecked: it holds because the constructor puts a JerseySegment in each target
    // added to segments_.
    auto* segment = static_cast<JerseySegment*>(target->child());
    segment->setSelected(target->objectName().endsWith(standingsJerseyKey(jersey_)));
  }
  // The view is replaced before the signal goes out, so a listener that asks for current() gets
  // the new one.
  showChoice();
  Q_EMIT jerseyChanged(jersey_);
}

void StandingsJerseysTab::showChoice() {
  // The old view disappears at once but is deleted only back in the event loop, so a call that
  // came from inside it can still return.
  if (current_) {
    current_->hide();
    current_->deleteLater();
  }
  // An unset builder or a null result becomes a blank widget, so current() is not null once the
  // constructor is done.
  current_ = builder_ ? builder_(jersey_) : nullptr;
  if (!current_) current_ = new QWidget;
  current_->setProperty("jerseyChoice", standingsJerseyKey(jersey_));
  holder_->layout()->addWidget(current_);
}
}  // namespace qor
