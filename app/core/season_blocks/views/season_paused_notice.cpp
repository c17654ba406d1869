/*
 * Builds the card that tells users league racing is on hold, and a banner that makes or deletes
 * that card as the season progress changes. The notice is a plain holder that puts one
 * self-painting PausedCard inside the caller's padding. The banner keeps its detail and padding so
 * that it can build a fresh notice whenever a pause begins, and it has no notice while the season
 * runs.
 */
#include "app/core/season_blocks/views/season_paused_notice.h"

#include "app/core/league/season_progress.h"
#include "app/core/league/season_progress_loader.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kPauseCircle = 0xe1a2;  // pause_circle_outline

// The card itself: the standard card decoration behind its row.
class PausedCard : public QWidget {
 public:
  PausedCard(const QString& detail, QWidget* parent) : QWidget(parent) {
    using namespace ui;
    QorTextStyle titleStyle = QorType::bodyStyle(QorColors::textPrimary(), 800);
    titleStyle.font.setPixelSize(14);
    auto* title = qorFlowLabel(QStringLiteral("Season paused \u2014 Qorvane Dizuro is in development"), titleStyle,
                               QStringLiteral("season-paused-title"));
    QorTextStyle detailStyle = QorType::bodyStyle(QorColors::textSecondary());
    detailStyle.lineHeight = 1.4;
    auto* text = qorFlowLabel(detail, detailStyle, QStringLiteral("season-paused-detail"));
    Row{padding(16, 14, 16, 14), gap(QorSpace::s12),
        align(new QorIconGlyph(kPauseCircle, 20, QorColors::accent(), this), Qt::AlignTop),
        grow(Column{gap(QorSpace::s4), title, text})}
        .into(this);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn half a pixel in on each side, so that a one-pixel edge fills whole pixels: a 300 by 80
    // card is painted from 0.5, 0.5 to 299.5, 79.5.
    paintCard(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), qorCardDecoration());
  }
};

}  // namespace

QString SeasonPausedNotice::defaultDetail() {
  return seasonPausedDetail();
}

SeasonPausedNotice::SeasonPausedNotice(std::optional<QString> detail, QMargins padding, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("season-paused-notice"));
  // The size hint is the greatest height, so spare room in the parent's layout goes elsewhere.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(padding);
  // Only a missing detail takes the standard line; an empty string that was given is kept.
  layout->addWidget(new PausedCard(detail.value_or(seasonPausedDetail()), this));
}

SeasonPausedBanner::SeasonPausedBanner(std::optional<QString> detail, QMargins padding, QWidget* parent)
    : QWidget(parent), detail_(std::move(detail)), padding_(padding) {
  setObjectName(QStringLiteral("season-paused-banner"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  auto* layout = new QVBoxLayout(this);
  // The notice brings the padding itself; margins here would add to it.
  layout->setContentsMargins(0, 0, 0, 0);
  connect(&seasonProgressNotifier(), &Notifier::changed, this, [this] { follow(); });
  // The connection reports later changes only, so the present state is read once here.
  follow();
}

QSize SeasonPausedBanner::sizeHint() const {
  // With the Maximum policy, a zero hint keeps the empty banner from taking height.
  return notice_ ? QWidget::sizeHint() : QSize(0, 0);
}

void SeasonPausedBanner::follow() {
  const bool paused = seasonProgressNotifier().value().isPaused;
  // The notifier also fires for changes that leave the pause as it was; without this a second
  // notice would be added.
  if (paused == (notice_ != nullptr)) return;
  if (paused) {
    notice_ = new SeasonPausedNotice(detail_, padding_, this);
    layout()->addWidget(notice_);
  } else {
    delete notice_;
    // follow, sizeHint and notice() all read this pointer, so it must not outlive the widget.
    notice_ = nullptr;
  }
  // The hint depends on notice_, so the parent's layout has to ask again.
  updateGeometry();
}

}  // namespace qor
