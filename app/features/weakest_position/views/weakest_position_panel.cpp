/*
 * Shows the squad fit of one team and stage, rebuilding its content from three fields: whether a
 * load runs, the last failure and the last report. Making the panel or changing its ids starts a
 * load, which shows the spinner first and fills in the outcome when the service answers. A theme
 * change only rebuilds, without a new load. The code that changes those fields has to call the
 * rebuild itself, since nothing watches them.
 */
#include "app/features/weakest_position/views/weakest_position_panel.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_spinner.h"
#include "app/core/widgets/qor_tinted_box.h"
#include "app/features/weakest_position/services/weakest_position_core.h"
#include "app/features/weakest_position/services/weakest_position_service.h"
#include "lib/base/async.h"
#include "lib/base/notifier.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kAnalytics = 0xef3e;
constexpr char16_t kWarning = 0xe002;

// The return after the switch serves the good verdict and also gives a colour for a value outside
// the enum.
QColor verdictColor(qint64 score) {
  switch (fitVerdict(score)) {
    case FitVerdict::poor:
      return QorColors::error();
    case FitVerdict::thin:
      return QorColors::warning();
    case FitVerdict::good:
      break;
  }
  return QorColors::success();
}

// An 8 px track in the light surface colour with the fit's share filled
// from the left in its verdict colour.
class FitBar : public QWidget {
 public:
  FitBar(double fraction, QColor color) : fraction_(fraction), color_(std::move(color)) {
    setFixedHeight(8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF track(rect());
    p.setBrush(QorColors::surfaceLight());
    p.drawRoundedRect(track, 4, 4);
    // An empty share leaves the bare track, with no rounded sliver at the left end.
    if (fraction_ <= 0) return;
    p.setBrush(color_);
    // The fill shares the track's height and radius. On a track 200 px wide, a fraction of 0.58
    // paints 116 px.
    p.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * fraction_, track.height()), 4, 4);
  }

 private:
  double fraction_;
  QColor color_;
};

// Three riders with a best form of 12 read "3× form 12". With no rider the form is left out, as it
// is only the placeholder -100 by default.
QString coverageText(const StageFit& fit) {
  if (fit.coveredCount == 0) return QStringLiteral("none");
  return QString::number(fit.coveredCount) + QStringLiteral("\u00d7 form ") + QString::number(fit.bestForm);
}

}  // namespace

WeakestPositionPanel::WeakestPositionPanel(QString teamId, QString stageId, QWidget* parent)
    : QWidget(parent), teamId_(std::move(teamId)), stageId_(std::move(stageId)) {
  setObjectName(QStringLiteral("weakest-position-panel"));
  // As tall as its rows: a host with room to spare does not spread them.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // The widgets take their colours when they are built, so new theme colours need new widgets.
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  start();
}

void WeakestPositionPanel::setIds(QString teamId, QString stageId) {
  // Compared before the moves below, so a host may call this on each of its own updates without
  // restarting the load or flashing the spinner.
  if (teamId == teamId_ && stageId == stageId_) return;
  teamId_ = std::move(teamId);
  stageId_ = std::move(stageId);
  // What was shown belongs to the other pair: it goes at once.
  report_.reset();
  start();
}

// Clears the old failure and draws the spinner before the load begins. It leaves the report alone:
// the constructor has none yet and setIds has just dropped it.
void WeakestPositionPanel::start() {
  loading_ = true;
  error_ = nullptr;
  rebuild();
  // The load gets its own copies of the ids, so a setIds during the wait cannot change what it
  // asked for. Taking a ticket here makes the earlier loads out of date.
  startDetached(load(QPointer<WeakestPositionPanel>(this), tickets_.take(), teamId_, stageId_));
}

// Static, with a guarded pointer, because the panel may be deleted while the load waits; no member
// may be touched after the wait until that pointer is checked.
QCoro::Task<> WeakestPositionPanel::load(QPointer<WeakestPositionPanel> self, LoadTicket ticket, QString teamId,
                                         QString stageId) {
  // The service takes the stage first and the team second, the reverse of this function. Both are
  // strings, so the compiler would not notice a swap.
  Settled<WeakestPositionReport> outcome =
      co_await settle(weakestPositionServiceProvider().reportFor(std::move(stageId), std::move(teamId)));
  // A later load (another team or stage) or a panel that has gone: dropped.
  if (!self || !ticket.isNewest()) co_return;
  self->loading_ = false;
  if (outcome.failure) {
    self->error_ = outcome.failure;
  } else {
    self->error_ = nullptr;
    self->report_ = std::move(outcome.value);
  }
  self->rebuild();
  // Sent after the rebuild, so a listener finds the widgets of the new outcome. A dropped load
  // sends nothing.
  Q_EMIT self->loadSettled();
}

// Replaces the whole box for the current state. Loading wins over a failure, and a failure over a
// report, so the order of the branches decides what shows.
void WeakestPositionPanel::rebuild() {
  if (box_) {
    // deleteLater waits for the event loop, so the old box is hidden now; otherwise it could show
    // beside the new one. Deferring also lets a rebuild run while a widget of that box is still
    // handling an event.
    box_->hide();
    box_->deleteLater();
    box_ = nullptr;
  }
  using namespace ui;
  QWidget* inner = nullptr;
  if (loading_) {
    inner = Row{padding(0, QorSpace::s12), Stretch{}, new QorSpinner(24), Stretch{}}.widget();
  } else if (error_) {
    inner = qorFlowLabel(weakestPositionErrorText(error_), QorType::bodyStyle(QorColors::textSecondary()),
                         QStringLiteral("weakest-position-error"));
  } else if (report_ && !report_->fits().isEmpty()) {
    inner = reportView(*report_);
  }
  // No inner widget means a settled load without fits. The panel hides itself, and the show at the
  // end brings it back on a later load.
  if (!inner) {
    hide();
    return;
  }
  box_ = new QorTintedBox(inner, {.fill = &QorColors::surface,
                                  .border = &QorColors::borderSubtle,
                                  .radius = 8,
                                  .padding = QMargins(QorSpace::s12, QorSpace::s12, QorSpace::s12, QorSpace::s12)});
  layout()->addWidget(box_);
  show();
}

QWidget* WeakestPositionPanel::reportView(const WeakestPositionReport& report) const {
  using namespace ui;
  // rebuild calls this only for a report with fits, so the optional holds a value here; an empty
  // report would make this dereference undefined.
  const StageFit weakest = *report.weakest();
  const QColor weakColor = verdictColor(weakest.fitScore());
  std::vector<Item> rows;
  for (const StageFit& fit : report.fits()) {
    const QColor color = verdictColor(fit.fitScore());
    auto* label = qorPlainLabel(fit.label(), QorType::bodyStyle(QorColors::textPrimary()));
    label->setWordWrap(false);
    // Fixed widths for the label and the count give the bars of all rows the same start and end,
    // so their lengths can be compared.
    label->setFixedWidth(92);
    QorTextStyle countStyle = QorType::captionStyle(color);
    countStyle.font.setPixelSize(12);
    auto* count = qorPlainLabel(coverageText(fit), countStyle, QStringLiteral("fit-count"));
    count->setWordWrap(false);
    count->setFixedWidth(96);
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* row = Row{gap(QorSpace::s8), label, grow(align(new FitBar(fitBarFraction(fit.fitScore()), color),
                                                         Qt::AlignVCenter)),
                    count}
                    .widget();
    row->setObjectName(QStringLiteral("fit-row-") + fit.stageType);
    rows.push_back(row);
  }
  auto* heading = Row{gap(QorSpace::s8), new QorIconGlyph(kAnalytics, 18, weakColor),
                      grow(qorPlainLabel(QStringLiteral("Squad fit for this race"),
                                         QorType::bodyStyle(QorColors::textPrimary(), 700),
                                         QStringLiteral("weakest-position-title")))}
                      .widget();
  // Stays empty when the weakest fit is covered and its form is above -20.
  Item advice;
  if (const std::optional<QString> line = report.recommendation()) {
    auto* text = qorFlowLabel(*line, QorType::bodyStyle(weakColor), QStringLiteral("weakest-position-advice"));
    auto* content = Row{gap(QorSpace::s8), align(new QorIconGlyph(kWarning, 16, weakColor), Qt::AlignTop), grow(text)}
                        .widget();
    // The colour is captured by value, so this tint does not follow the theme by itself; the
    // rebuild on a theme change renews it.
    advice = new QorTintedBox(content, {.fill = QorTintedBox::tint([weakColor] { return weakColor; }, 0.10),
                                        .border = QorTintedBox::tint([weakColor] { return weakColor; }, 0.40),
                                        .radius = 6,
                                        .padding = QMargins(10, 8, 10, 8)});
  }
  return Column{gap(QorSpace::s8), heading, rows, advice}.widget();
}

}  // namespace qor
