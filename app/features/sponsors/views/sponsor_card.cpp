#include "app/features/sponsors/views/sponsor_card.h"

#include "app/core/feedback/qor_icon_button.h"
#include "app/core/kit/kit_asset_urls.h"
#include "app/core/kit/kit_image_loader.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/formatters.h"
#include "app/core/utils/time_labels.h"
#include "app/core/theme/material_icon.h"
#include "app/features/sponsors/views/sponsor_satisfaction_meter.h"
#include "lib/base/async.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QTextBoundaryFinder>

namespace qor {

namespace {

constexpr char16_t kEditIcon = 0xe3c9;   // edit
constexpr char16_t kEndIcon = 0xe14b;    // block
constexpr char16_t kTaskIcon = 0xf075;   // task_alt
constexpr int kLogoBox = 40;

// The deal's logo, cropped to fill a 40 x 40 rounded box on the light
// surface; the stand-in letter until (and unless) the image loads. Only the
// backend's team assets are fetched (loadKitImage refuses any other address).
class SponsorLogo : public QWidget {
 public:
  // The letter is worked out at once, so there is something to paint from the first frame. An
  // address that is blank after trimming, or is not a team asset, starts no load and the letter
  // stays.
  SponsorLogo(const SponsorContract& deal) : letter_(sponsorLogoFallback(deal.name)) {
    setObjectName(QStringLiteral("sponsor-logo"));
    setFixedSize(kLogoBox, kLogoBox);
    const QString url = deal.logoUrl.value_or(QString()).trimmed();
    if (!url.isEmpty() && isTeamAssetUrl(url)) startDetached(load(QPointer<SponsorLogo>(this), url));
  }
  bool hasImage() const { return !image_.isNull(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), QorRadius::md, QorRadius::md);
    painter.fillPath(box, QorColors::surfaceLight());
    if (!image_.isNull()) {
      // The clip keeps the image inside the rounded corners and cuts off what the scaling below
      // lets stick out.
      painter.setClipPath(box);
      // The image is scaled until it covers the box, then centred. One of 80 x 40 stays 80 x 40
      // and starts at x = (40 - 80) / 2 = -20, so 20 pixels are lost on each side and the middle
      // 40 show.
      const QSize scaled = image_.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
      const QRect target(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled);
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(target, image_);
      return;
    }
    painter.setPen(QorColors::textSecondary());
    painter.setFont(QorType::font(18, 800));
    painter.drawText(rect(), Qt::AlignCenter, letter_);
  }

 private:
  // Static, with a guarded pointer in place of `this`, because the widget can be deleted while the
  // image is on its way. A failed load is swallowed on purpose: the logo is decoration and the
  // letter already stands in for it.
  static QCoro::Task<> load(QPointer<SponsorLogo> self, QString url) {
    std::optional<QImage> image;
    try {
      image = co_await loadKitImage(url);
    } catch (...) {
    }
    // The pointer has to be tested after the wait and before any member is touched.
    if (!self || !image || image->isNull()) co_return;
    // Decoded for a width of 80: twice the box, sharp on a high-density screen.
    self->image_ = image->width() > 80 ? image->scaledToWidth(80, Qt::SmoothTransformation) : *image;
    // Without this request the letter would stay on screen until something else caused a repaint.
    self->update();
  }

  QString letter_;
  QImage image_;
};

// "Active", "Expired" or "Departed" in the status colour on a tint of it.
class StatusBadge : public QWidget {
 public:
  // The badge has a fixed size, measured once from its text plus a margin on both sides. That is
  // enough because the status does not change after construction.
  explicit StatusBadge(SponsorStatus status) : status_(status) {
    setObjectName(QStringLiteral("sponsor-status"));
    setAccessibleName(text());
    const QFontMetrics metrics(font());
    setFixedSize(metrics.horizontalAdvance(text()) + 2 * QorSpace::s8, 22);
  }
  QString text() const {
    switch (status_) {
      case SponsorStatus::active:
        return QStringLiteral("Active");
      case SponsorStatus::expired:
        return QStringLiteral("Expired");
      case SponsorStatus::departed:
        return QStringLiteral("Departed");
    }
    // Reached only by a value outside the three enumerators; the badge is then just its margins
    // wide.
    return {};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = statusColor(status_);
    // Only the copy used for the background is made translucent, at 15 percent; the text below
    // asks for the full colour again.
    tint.setAlphaF(0.15);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(rect()), QorRadius::sm, QorRadius::sm);
    painter.setFont(font());
    painter.setPen(statusColor(status_));
    painter.drawText(rect(), Qt::AlignCenter, text());
  }

 private:
  static QFont badgeFont() { return QorType::font(11, 700); }
  // Hides QWidget::font() within this class, so the constructor measures with the same font that
  // paintEvent draws with. With two different fonts the text could outgrow the fixed width.
  QFont font() const { return badgeFont(); }
  SponsorStatus status_;
};

// Plain text format keeps markup in a text from being interpreted. The ignored horizontal policy
// lets the layout make the label narrower than its text, so a long line cannot widen the card.
QLabel* plainLine(const QString& text, const QorTextStyle& style, const QString& key) {
  auto* label = new QLabel;
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  label->setObjectName(key);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  style.applyTo(label);
  return label;
}

// A name cut to one line with an ellipsis where it does not fit.
class ElidedName : public QWidget {
 public:
  explicit ElidedName(const QString& text) : text_(text) {
    setObjectName(QStringLiteral("sponsor-name"));
    // Assistive tools get the full name even where the painted one is cut.
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(QFontMetrics(QorType::font(15, 700)).height());
  }
  const QString& text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QFont font = QorType::font(15, 700);
    painter.setFont(font);
    painter.setPen(QorColors::textPrimary());
    // The cut is worked out at each paint from the current width, so it follows a resize with no
    // stored state.
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(font).elidedText(text_, Qt::ElideRight, width()));
  }

 private:
  QString text_;
};

}  // namespace

// The switch has no default, which lets a compiler warn when a new status is not handled; the
// return after it covers values outside the enumeration.
QColor statusColor(SponsorStatus status) {
  switch (status) {
    case SponsorStatus::active:
      return QorColors::success();
    case SponsorStatus::expired:
      return QorColors::primary();
    case SponsorStatus::departed:
      return QorColors::textMuted();
  }
  return QorColors::textMuted();
}

QString sponsorLogoFallback(const QString& name) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return QStringLiteral("?");
  // The first character a reader sees, never half a surrogate pair.
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
  // A grapheme may span several code units: a letter followed by a combining accent is taken
  // whole, where left(1) would drop the accent. The fallback of 1 covers a finder that reports no
  // boundary. Upper case can lengthen the result, as "ß" becomes "SS".
  const qsizetype next = finder.toNextBoundary();
  return trimmed.left(next > 0 ? next : 1).toUpper();
}

// Any fee below 1, negative ones included, reads as "No fee". The first number of the pair is the
// seasons still to run, not those already served.
QString sponsorTermsLine(const SponsorContract& deal) {
  const QString fee = deal.feePerSeason < 1 ? QStringLiteral("No fee")
                                            : formatCredits(double(deal.feePerSeason)) + QStringLiteral("/season");
  return fee + QStringLiteral("  ·  ") + QString::number(deal.seasonsRemaining) + QStringLiteral("/") +
         QString::number(deal.seasonsTotal) + QStringLiteral(" seasons");
}

SponsorCard::SponsorCard(const SponsorRow& row, bool leagueStaff, Actions actions, QWidget* parent)
    : QWidget(parent), row_(row), leagueStaff_(leagueStaff) {
  using namespace ui;
  setObjectName(QStringLiteral("sponsor-card"));
  // Refers to the member copy, not to the parameter, so it does not depend on the caller's row.
  const SponsorContract& deal = row_.contract;
  auto* terms = plainLine(sponsorTermsLine(deal), QorType::captionStyle(QorColors::textMuted()),
                          QStringLiteral("sponsor-terms"));
  std::vector<Item> controls;
  if (deal.lastSettledAt) {
    const QString when = formatDate(*deal.lastSettledAt);
    // It takes the free space, so the controls sit at the right edge.
    controls.push_back(grow(plainLine(QStringLiteral("Last settled ") + when,
                                      QorType::captionStyle(QorColors::textMuted()),
                                      QStringLiteral("sponsor-last-settled"))));
  } else {
    // With no settlement date, empty space takes the label's place and the controls keep their
    // position at the right edge.
    controls.push_back(Stretch{});
  }
  if (actions.edit) {
    edit_ = new QorIconButton(kEditIcon, 20, QorColors::textSecondary(), QStringLiteral("Edit"));
    edit_->setObjectName(QStringLiteral("sponsor-edit"));
    // The lambda holds its own copy of the callback, since `actions` ends with the constructor.
    // With `this` as context, the connection ends with the card.
    connect(edit_, &QorIconButton::clicked, this, [fn = actions.edit] { fn(); });
    controls.push_back(edit_);
  }
  if (actions.end) {
    end_ = new QorIconButton(kEndIcon, 20, QorColors::textSecondary(), QStringLiteral("End sponsorship"));
    end_->setObjectName(QStringLiteral("sponsor-end"));
    end_->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    connect(end_, &QorIconButton::clicked, this, [fn = actions.end] { fn(); });
    controls.push_back(end_);
  }
  // Settle needs three things: a callback, league staff and an active deal. If one is missing the
  // button is not created at all, unlike Edit and End, which are shown disabled when the status
  // forbids them.
  if (actions.settle && leagueStaff_ && deal.isActive()) {
    settle_ = new QPushButton(QStringLiteral("Settle"));
    settle_->setObjectName(QStringLiteral("sponsor-settle"));
    qorSetButtonKind(settle_, QorButtonKind::text);
    setMaterialButtonIcon(settle_, kTaskIcon, 18, QorColors::accent());
    connect(settle_, &QPushButton::clicked, this, [fn = actions.settle] { fn(); });
    controls.push_back(settle_);
  }
  Column{padding(QorSpace::card),
         gap(QorSpace::s12),
         Row{gap(QorSpace::s12), new SponsorLogo(deal),
             grow(Column{gap(QorSpace::s2), new ElidedName(deal.name), terms}), align(new StatusBadge(deal.status), Qt::AlignTop)},
         new SponsorSatisfactionMeter(row_.satisfaction, deal.status),
         Row{gap(QorSpace::s4), std::move(controls)}}
      .into(this);
  // Has to come after the buttons are made, so that a departed deal starts with Edit and End
  // disabled.
  applyEnabled();
}

void SponsorCard::setBusy(bool busy) {
  busy_ = busy;
  applyEnabled();
}

// Derives the enabled state afresh from busy_, the status and the role, so calls may come in any
// order and number. For an expired deal and a user who is not league staff, Edit is off and End
// stays on; league staff get both. The null checks cover controls that were never created.
void SponsorCard::applyEnabled() {
  const SponsorStatus status = row_.contract.status;
  if (edit_)
    edit_->setEnabled(!busy_ && status != SponsorStatus::departed &&
                      (status != SponsorStatus::expired || leagueStaff_));
  if (end_) end_->setEnabled(!busy_ && status != SponsorStatus::departed);
  // No status test is needed, because this button exists only for an active deal.
  if (settle_) settle_->setEnabled(!busy_);
}

void SponsorCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // A pen one pixel wide is centred on its path. Moving the path in by half a pixel keeps the
  // stroke whole: on a card 100 wide it runs from 0.5 to 99.5 and covers pixels 0 and 99.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(QorColors::border(), 1));
  painter.setBrush(QorColors::surface());
  painter.drawRoundedRect(box, QorRadius::lg, QorRadius::lg);
}

}  // namespace qor
