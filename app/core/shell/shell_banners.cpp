/*
 * Stacks coloured notice rows, one for maintenance and one for each active announcement, and hides
 * itself when there are none. No copy of the data is kept: any change of the league settings, the
 * announcements or the theme leads to rebuild(), which drops the rows and reads both services
 * anew. The only state carried between rebuilds is whether a row exists, which event() needs when
 * the widget gets another parent.
 */
#include "app/core/shell/shell_banners.h"

#include "app/core/league/league_settings_service.h"
#include "app/core/league/system_announcements_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme_changes.h"
#include "app/core/theme/qor_type.h"
#include "app/core/shell/shell_nav_parts.h"
#include "app/core/widgets/tap_target.h"
#include "lib/ui/layout/layout_builder.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace qor {

namespace {
constexpr char16_t kConstruction = 0xea3c, kPower = 0xe8ac, kMegaphone = 0xef49;

// A full-width band in the row's colour at 15 % with a bottom line at 40 %.
class BannerRow : public QWidget {
 public:
  // The icon and text take their colour here, once, so a row can't follow a theme change and has
  // to be replaced by a new one.
  BannerRow(char16_t icon, QColor color, const QString& text, QWidget* parent = nullptr)
      : QWidget(parent), color_(color) {
    setObjectName(QStringLiteral("shell-banner-row"));
    auto* glyph = new MaterialIconView(icon, 16, color);
    glyph->setFixedSize(16, 16);
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("shell-banner-text"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QorType::captionStyle(color, 600).applyTo(label);
    ui::Row{ui::padding(16, 8, 16, 8), ui::gap(8), ui::align(glyph, Qt::AlignTop), ui::grow(label, 1)}.into(this);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QColor band = color_;
    band.setAlphaF(0.15);
    p.fillRect(rect(), band);
    QColor line = color_;
    line.setAlphaF(0.4);
    p.fillRect(QRect(0, height() - 1, width(), 1), line);
  }

 private:
  QColor color_;
};
}  // namespace

QString ShellBanners::maintenanceText() {
  return QStringLiteral("Maintenance in progress \u2014 some features may be temporarily unavailable.");
}

QColor ShellBanners::colorForSeverity(const QString& severity) {
  // A severity that is neither of these two, an empty one included, falls through to the primary
  // colour.
  if (severity == QStringLiteral("critical")) return QorColors::error();
  if (severity == QStringLiteral("warning")) return QorColors::jerseyYellow();
  return QorColors::primary();
}

char16_t ShellBanners::iconForKind(const QString& kind) {
  return kind == QStringLiteral("downtime") ? kPower : kMegaphone;
}

ShellBanners::ShellBanners(QWidget* parent) : QWidget(parent), rows_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("shell-banners"));
  rows_->setContentsMargins(0, 0, 0, 0);
  rows_->setSpacing(0);
  connect(&LeagueSettingsService::instance().settings(), &Notifier::changed, this, [this] { rebuild(); });
  connect(&SystemAnnouncementsService::instance().active(), &Notifier::changed, this, [this] { rebuild(); });
  connect(&qorThemeChanges(), &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
}

void ShellBanners::rebuild() {
  // takeAt() hands over the layout item but not the widget, so both are disposed of separately; it
  // returns null on an empty layout, which ends the loop.
  while (QLayoutItem* item = rows_->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  int count = 0;
  if (LeagueSettingsService::instance().settings().value().maintenanceMode) {
    auto* row = new BannerRow(kConstruction, QorColors::jerseyYellow(), maintenanceText());
    row->setProperty("kind", QStringLiteral("maintenance"));
    rows_->addWidget(row);
    ++count;
  }
  for (const SystemAnnouncement& a : SystemAnnouncementsService::instance().active().value()) {
    auto* row = new BannerRow(iconForKind(a.kind), colorForSeverity(a.severity), a.message);
    row->setProperty("kind", a.kind);
    row->setProperty("severity", a.severity);
    rows_->addWidget(row);
    ++count;
  }
  // Kept in a field because event() has to apply the same answer later without a rebuild.
  shown_ = count > 0;
  setShownInPlace(this, shown_);
}

bool ShellBanners::event(QEvent* event) {
  // Qt hides a widget when its parent changes, so the wanted visibility is applied again after
  // each move.
  if (event->type() == QEvent::ParentChange) setShownInPlace(this, shown_);
  return QWidget::event(event);
}

}  // namespace qor
