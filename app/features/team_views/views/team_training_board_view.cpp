/*
 * Shows a team's training board: a summary card, one row per rider that can open into a section of
 * its own, and a table of best power for viewers who may see the squad. What is on screen is
 * rebuilt by render() from board_, error_, loading_ and expanded_, so a change to one of these
 * shows only after a render. load() fills board_; the constructor, a change of team, the refresh
 * button and the failure view's callback start it. Tickets let only the newest load store its
 * result, and a QPointer guards what follows the wait.
 */
#include "app/features/team_views/views/team_training_board_view.h"

#include "app/core/rider/rider_specialty.h"
#include "app/core/rider/views/rider_training_seams.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/refresh_button.h"
#include "app/features/team_views/services/team_views_api.h"
#include "app/features/team_views/views/team_view_parts.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace qor {

namespace {

// The texts handed to teamViewFailure() when a load fails and there is no board to show instead.
const TeamViewFailureTexts kFailure{QStringLiteral("Training"),
                                    QStringLiteral("The team's training is for the team's riders and staff."),
                                    QStringLiteral("Could not load the training")};

// Shared by the rider chips and the squad's "Avg TSB", so both explain the figure alike. For
// example, fitness 60 minus fatigue 85 gives −25, which is below the −20 named here.
QString freshnessTip() {
  return QStringLiteral("Freshness (TSB, training stress balance): fitness (CTL) minus fatigue (ATL) from ") +
         kTrainingServiceName + QStringLiteral(". Below −20 the rider is carrying a lot of fatigue.");
}

// Letter spacing is set on a copy of the label's font, so the copy has to be put back with
// setFont() to take effect.
QLabel* kicker(const QString& text, const QString& key) {
  QLabel* label = qorPlainLabel(text, QorType::captionStyle(QorColors::textSecondary(), 800), key);
  QFont font = label->font();
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  label->setFont(font);
  return label;
}

// Hands back the same label so that the call can sit inside a layout expression.
QLabel* wrapped(QLabel* label) {
  label->setWordWrap(true);
  return label;
}

// Rounds to whole watts, so 254.6 becomes "255 W"; a missing value becomes a dash.
QString watts(std::optional<double> value) {
  // NaN, infinity and absurdly large values are turned away before llround(), whose result is
  // unspecified when the value does not fit.
  if (!value || !std::isfinite(*value) || std::fabs(*value) > 1e9) return QStringLiteral("—");
  return QString::number(std::llround(*value)) + QStringLiteral(" W");
}

// The fixed width lines up the columns of the power table, since its heading and each rider's line
// are separate layouts.
QLabel* powerCell(const QString& text, const QorTextStyle& style) {
  QLabel* label = qorPlainLabel(text, style);
  label->setFixedWidth(60);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont font = label->font();
  // Shrinks the text one pixel at a time until it fits the cell, but not below 8 px. If a text is
  // 66 px wide at size 14, it is about 61 at 13 and 57 at 12, where the loop stops.
  while (label->fontMetrics().horizontalAdvance(text) > 60 && font.pixelSize() > 8) {
    font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
  }
  return label;
}

// Needs rider.training to be set; riderRow() calls it only inside that check. A load of 412 with
// 9.5 hours and one ride gives "Load 7 d 412 · 9.5 h · 1 ride", and the hours are left out when
// unknown.
QString statusLine(const BoardRider& rider) {
  const RiderTraining& t = *rider.training;
  QString line = QStringLiteral("Load 7 d ") + QString::number(t.load7d);
  if (t.hours7d) line += QStringLiteral(" · ") + QString::number(*t.hours7d, 'f', 1) + QStringLiteral(" h");
  line += QStringLiteral(" · ") + QString::number(t.rides7d) + QLatin1Char(' ') +
          (t.rides7d == 1 ? QStringLiteral("ride") : QStringLiteral("rides"));
  return line;
}

// A tappable card row; only a row with training answers taps.
class BoardRow : public QWidget {
 public:
  // An empty onTap makes the row inert with a normal cursor. An empty open means no arrow at all,
  // which differs from false, the arrow of a closed row.
  BoardRow(std::function<void()> onTap, std::optional<bool> open) : onTap_(std::move(onTap)), open_(open) {
    setMinimumHeight(44);
    if (onTap_) setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    CardDecoration look = qorCardDecoration();
    look.shadowColor = Qt::transparent;
    // The half pixel inset puts a one pixel outline on pixel centres, so it stays sharp and inside
    // the widget.
    paintCard(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), look);
    if (open_)
      drawMaterialIcon(p, QRectF(width() - 40, (height() - 24) / 2.0, 24, 24),
                       *open_ ? teamviewicon::expandLess : teamviewicon::expandMore, 22, QorColors::textMuted());
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Releasing outside the row cancels the tap. The callback leads to toggle(), which replaces
    // the content this row belongs to, so nothing may touch the row after it.
    if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_();
  }

 private:
  std::function<void()> onTap_;
  std::optional<bool> open_;
};

}  // namespace

// The label text is fixed here, so a new form value needs a new chip; render() builds new ones
// each time.
FormChip::FormChip(std::optional<double> form, QWidget* parent)
    : QWidget(parent), form_(form), text_(QStringLiteral("Freshness (TSB) ") + formLabel(form)) {
  setObjectName(QStringLiteral("training-form"));
  setPlainToolTip(this, freshnessTip());
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor FormChip::colour() const { return formIsTired(form_) ? QorColors::warning() : QorColors::textSecondary(); }

QSize FormChip::sizeHint() const {
  // Must be the same font as in paintEvent(), or the text would not fit the measured size. The
  // extra 16 and 8 leave 8 px at each side and 4 px above and below.
  const QFontMetrics metrics(QorType::captionStyle(std::nullopt, 700).font);
  return QSize(metrics.horizontalAdvance(text_) + 16, metrics.height() + 8);
}

void FormChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor border = colour();
  border.setAlphaF(0.6);
  p.setPen(QPen(border, 1));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  p.setFont(QorType::captionStyle(std::nullopt, 700).font);
  p.setPen(colour());
  p.drawText(rect(), Qt::AlignCenter, text_);
}

// The compact form has no refresh button and no trailing stretch, and its object name has another
// prefix.
TeamTrainingBoardView::TeamTrainingBoardView(QString teamId, bool compact, QWidget* parent)
    : QWidget(parent), teamId_(std::move(teamId)), compact_(compact) {
  setObjectName((compact_ ? QStringLiteral("perf-board-") : QStringLiteral("training-")) + teamId_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  body_ = new TeamViewBody(!compact_);
  layout->addWidget(body_);
  // body_ must exist before this, as render() writes into it.
  render();
  startDetached(load());
}

void TeamTrainingBoardView::setTeamId(const QString& teamId) {
  // The same team again keeps the board and the open rows and starts no load.
  if (teamId == teamId_) return;
  teamId_ = teamId;
  setObjectName((compact_ ? QStringLiteral("perf-board-") : QStringLiteral("training-")) + teamId_);
  // Another team's board, open rows and late answers never show for this one.
  loads_.invalidate();
  expanded_.clear();
  board_.reset();
  error_ = nullptr;
  // No render() is needed before this: with board_ reset, load() sets loading_ and shows the
  // spinner before it first waits.
  startDetached(load());
}

QCoro::Task<> TeamTrainingBoardView::load() {
  // The view can be destroyed during the wait, so members are reached through self after it;
  // before the co_await, plain member access is fine.
  QPointer<TeamTrainingBoardView> self(this);
  const LoadTicket ticket = loads_.take();
  // A refresh leaves the present board on show; the spinner is for when there is nothing to show
  // yet.
  if (!board_) loading_ = true;
  error_ = nullptr;
  render();
  try {
    std::optional<TrainingBoard> answer = co_await TeamViewsApi::instance().trainingBoard(teamId_);
    // A late answer is dropped whole, leaving loading_ alone too, because the newer load will
    // settle it.
    if (!self || !ticket.isNewest()) co_return;
    self->board_ = std::move(answer);
  } catch (const std::exception& e) {
    if (!self || !ticket.isNewest()) co_return;
    log(QStringLiteral("TrainingBoard"), QStringLiteral("board load failed: ") + QString::fromUtf8(e.what()));
    // Has to be taken inside the handler. It keeps the exception's own type for teamViewFailure(),
    // where the log has only its text.
    self->error_ = std::current_exception();
  }
  // Reached after success and failure alike, but only by the newest load.
  self->loading_ = false;
  self->render();
}

void TeamTrainingBoardView::toggle(const QString& riderId) {
  // riderId may refer to the string held by the tapped row's callback, so it is used up before
  // render() replaces that row.
  if (expanded_.contains(riderId))
    expanded_.remove(riderId);
  else
    expanded_.insert(riderId);
  render();
}

void TeamTrainingBoardView::render() { body_->setContent(buildContent()); }

QWidget* TeamTrainingBoardView::buildContent() {
  using namespace ui;
  QPointer<TeamTrainingBoardView> self(this);
  // The order of these checks matters: spinner, failure, empty message, board. With a board
  // present the first two are passed over, so a failed refresh keeps showing the old figures.
  if (loading_ && !board_) {
    QWidget* box = Column{Stretch{}, align(new QorSpinner(46), Qt::AlignHCenter), Stretch{}}.widget();
    box->setObjectName(QStringLiteral("training-loading"));
    if (compact_) box->setFixedHeight(96);
    return box;
  }
  if (error_ && !board_) return teamViewFailure(error_, kFailure, [self] {
    if (self) startDetached(self->load());
  });
  // An answer without a board and a board without riders both end here, so the code below can rely
  // on board_.
  if (!board_ || board_->riders.isEmpty())
    return new TeamViewMessage(teamviewicon::monitorHeart, QStringLiteral("Training"),
                               QStringLiteral("No riders on the team yet."));
  const TrainingBoard& b = *board_;
  QorRefreshButton* refresh = nullptr;
  if (!compact_) {
    // load() renders before it waits and so replaces the content holding this button; the lambda
    // therefore reads nothing of its own after the call.
    refresh = new QorRefreshButton(QorRefreshButton::AsyncRefresh([self]() -> QCoro::Task<> {
      if (self) co_await self->load();
    }));
    refresh->setObjectName(QStringLiteral("training-refresh"));
    setPlainToolTip(refresh, QStringLiteral("Refresh"));
  }
  std::vector<Item> rows;
  for (const BoardRider& rider : b.riders) {
    rows.push_back(riderRow(rider));
    // Open rows are remembered by rider id, so they stay open across a refresh even if the riders
    // come in another order. The section may be null, and then the row stands alone.
    if (expanded_.contains(rider.riderId))
      if (QWidget* section = makeRiderTrainingSection({rider.riderId, rider.isMe})) rows.push_back(section);
    rows.push_back(Space{8});
  }
  // Null both for viewers without the right and when no rider has power figures; the table and its
  // heading are then left out together.
  QWidget* power = b.canViewTraining ? powerSection() : nullptr;
  return Column{padding(16), gap(0), when(refresh != nullptr, align(refresh, Qt::AlignRight)), header(),
                new TeamViewSectionLabel(b.canViewTraining ? QStringLiteral("RIDERS") : QStringLiteral("YOU")),
                std::move(rows), when(power != nullptr, power), when(!compact_, Stretch{})}
      .widget();
}

QWidget* TeamTrainingBoardView::header() {
  using namespace ui;
  const TrainingBoard& b = *board_;
  const QString service = kTrainingServiceName;
  QWidget* inside = nullptr;
  QString key;
  // Both are needed for the squad card; a viewer with the right but no squad figures gets the
  // personal card instead.
  if (b.canViewTraining && b.squad) {
    const SquadTraining& s = *b.squad;
    auto* tsb = new TeamViewStat(QStringLiteral("Avg TSB"), formLabel(s.avgForm));
    setPlainToolTip(tsb, freshnessTip());
    inside = Column{gap(10), kicker(QStringLiteral("SQUAD · FROM ") + service.toUpper(), QStringLiteral("training-kicker")),
                    wrapped(qorPlainLabel(QString::number(s.sharing) + QStringLiteral(" of ") +
                                              QString::number(s.riders) +
                                              QStringLiteral(" riders share their training with the team"),
                                          QorType::bodyStyle(), QStringLiteral("training-sharing"))),
                    Wrap{gap(24, 8), new TeamViewStat(QStringLiteral("Avg CTL"), trainingNumber(s.avgCtl)),
                         new TeamViewStat(QStringLiteral("Avg ATL"), trainingNumber(s.avgAtl)), tsb,
                         new TeamViewStat(QStringLiteral("Load 7 d"), QString::number(s.load7d))},
                    wrapped(qorPlainLabel(QStringLiteral("Numbers show only for riders who share their ") + service +
                                              QStringLiteral(" training with the team's staff. Averages count riders "
                                                             "with training in the last 14 days."),
                                          QorType::captionStyle(QorColors::textMuted())))}
                 .widget();
    key = QStringLiteral("training-squad");
  } else {
    // me is null when the viewer is not among the riders, and that case shares the text for a
    // rider without data.
    const BoardRider* me = b.me();
    QString line;
    if (!me || !me->training)
      line = QStringLiteral("No training data yet. Connect ") + service +
             QStringLiteral(" in Settings → Training data to see your form here.");
    else if (me->shared)
      line = QStringLiteral("You share your training with your team's staff (owner, manager, deputy manager, DS, coach).");
    else
      line = QStringLiteral(
          "Only you see these numbers. Turn on sharing in Settings → Training data to show them to your team's staff.");
    inside = Column{gap(8), kicker(QStringLiteral("YOUR TRAINING · FROM ") + service.toUpper(), QStringLiteral("training-kicker")),
                    wrapped(qorPlainLabel(line, QorType::bodyStyle(QorColors::textSecondary()),
                                          QStringLiteral("training-own-line")))}
                 .widget();
    key = QStringLiteral("training-own");
  }
  auto* card = new TeamViewCard(inside, 16);
  card->setObjectName(key);
  return card;
}

QWidget* TeamTrainingBoardView::riderRow(const BoardRider& rider) {
  using namespace ui;
  const bool staff = board_->canViewTraining;
  QString name = rider.name;
  // The mark is only needed among several names; without the staff right the list is already
  // headed "YOU".
  if (rider.isMe && staff) name += QStringLiteral(" (you)");
  QLabel* nameLabel = qorPlainLabel(name, QorType::bodyStyle(std::nullopt, 700), QStringLiteral("training-row-name"));
  // Ignored lets a long name be cut by the row's width rather than force the whole board wider.
  nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QLabel* specialty = rider.specialty ? qorPlainLabel(specialtyLabelFromSql(*rider.specialty),
                                                      QorType::captionStyle(QorColors::textSecondary()))
                                      : nullptr;
  QWidget* figures = nullptr;
  QLabel* status = nullptr;
  if (rider.training) {
    const RiderTraining& t = *rider.training;
    figures = Wrap{gap(8, 4),
                   qorPlainLabel(QStringLiteral("CTL ") + trainingNumber(t.ctl) + QStringLiteral(" · ATL ") +
                                     trainingNumber(t.atl),
                                 QorType::bodyStyle(), QStringLiteral("training-row-figures")),
                   new FormChip(t.form)}
                  .widget();
    status = qorPlainLabel(statusLine(rider), QorType::captionStyle(QorColors::textSecondary()),
                           QStringLiteral("training-row-status"));
  } else {
    // For another rider missing data reads as not shared, while the viewer's own row says that
    // there is none.
    status = qorPlainLabel(rider.isMe ? QStringLiteral("No training data yet") : QStringLiteral("Not shared with the team"),
                           QorType::captionStyle(QorColors::textMuted()), QStringLiteral("training-row-status"));
  }
  QPointer<TeamTrainingBoardView> self(this);
  // The callback keeps a copy of the id, because a load can replace board_ and with it the rider
  // this reference points to.
  const QString id = rider.riderId;
  std::function<void()> onTap;
  if (rider.training) onTap = [self, id] {
    if (self) self->toggle(id);
  };
  auto* row = new BoardRow(onTap, rider.training ? std::optional<bool>(expanded_.contains(id)) : std::nullopt);
  row->setObjectName(QStringLiteral("training-row-") + id);
  // The right padding of 56 clears the arrow, which is 24 px wide and ends 16 px from the edge. In
  // a row 300 px wide the arrow covers 260 to 284 and the text ends at 244.
  Column{padding(16, 12, rider.training ? 56 : 16, 12), gap(4), nameLabel, when(specialty != nullptr, specialty),
         when(figures != nullptr, figures), status}
      .into(row);
  return row;
}

// Returns null when nobody has power figures, which buildContent() checks before adding it.
QWidget* TeamTrainingBoardView::powerSection() {
  using namespace ui;
  // These point into board_->riders and stay valid because board_ does not change during this
  // call; they must not be kept beyond it.
  std::vector<const BoardRider*> riders;
  for (const BoardRider& rider : board_->riders)
    if (rider.training && rider.training->power) riders.push_back(&rider);
  if (riders.empty()) return nullptr;
  const QorTextStyle head = QorType::captionStyle(QorColors::textSecondary(), 800);
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  QLabel* best = qorPlainLabel(QStringLiteral("Best of 90 days"), QorType::captionStyle(QorColors::textSecondary()));
  best->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Four cells of 60 and four gaps of 8 take 272 px, and the growing first column gets the rest,
  // 128 px in a box 400 wide. The riders' lines below need the same gaps and order to stay
  // aligned.
  column->addWidget(Row{gap(8), grow(best), powerCell(QStringLiteral("5 s"), head), powerCell(QStringLiteral("1 min"), head),
                        powerCell(QStringLiteral("5 min"), head), powerCell(QStringLiteral("20 min"), head)}
                        .widget());
  QorTextStyle nameStyle = QorType::bodyStyle(QorColors::textPrimary(), 400);
  nameStyle.font.setPixelSize(14);
  for (const BoardRider* rider : riders) {
    const RiderPower& p = *rider->training->power;
    QLabel* name = qorPlainLabel(rider->name, nameStyle);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(Row{gap(8), grow(name), powerCell(watts(p.w5s), QorType::bodyStyle()),
                          powerCell(watts(p.w1m), QorType::bodyStyle()), powerCell(watts(p.w5m), QorType::bodyStyle()),
                          powerCell(watts(p.w20m), QorType::bodyStyle())}
                          .widget());
  }
  auto* card = new TeamViewCard(box, 16);
  card->setObjectName(QStringLiteral("training-power"));
  return Column{new TeamViewSectionLabel(QStringLiteral("SQUAD POWER")), card}.widget();
}

}  // namespace qor
