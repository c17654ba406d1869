#include "app/core/honours/cabinet/views/cabinet_detail.h"

#include "app/core/honours/trophy_engraving.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_plain_label.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qor {

namespace {

void fact(QVBoxLayout* column, const QString& name, const std::optional<QString>& value, const QString& key) {
  if (!value || value->trimmed().isEmpty()) return;
  column->addSpacing(8);
  column->addWidget(qorPlainLabel(name, QorType::captionStyle(QorColors::textMuted(), 700)));
  column->addWidget(qorFlowLabel(*value, QorType::bodyStyle(QorColors::textPrimary()), key));
}

std::optional<QString> dateOf(const Trophy& t) {
  if (t.achievedAt) return trophyDate(*t.achievedAt);
  return t.achievedText;
}

QWidget* trophyDetail(const Trophy& t, const QHash<QString, QStringList>& winners) {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("cabinet-detail-trophy"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto* title = qorFlowLabel(t.title, QorType::headingStyle(QorColors::textPrimary()),
                             QStringLiteral("cabinet-detail-title"));
  title->setContentsMargins(0, 0, 44, 0);  // clear of the close button
  column->addWidget(title);
  column->addWidget(qorPlainLabel(t.placementLabel(), QorType::bodyStyle(QorColors::accent(), 600),
                                  QStringLiteral("cabinet-detail-placement")));
  const QStringList plate = TrophyEngraving::of(t).lines();
  if (!plate.isEmpty()) {
    column->addSpacing(10);
    column->addWidget(qorFlowLabel(plate.join(QLatin1Char('\n')), QorType::captionStyle(QorColors::textSecondary()),
                                   QStringLiteral("cabinet-detail-engraving")));
  }
  fact(column, QStringLiteral("Team"), t.teamName, QStringLiteral("cabinet-detail-team"));
  fact(column, QStringLiteral("Season"), t.season, QStringLiteral("cabinet-detail-season"));
  fact(column, QStringLiteral("Date"), dateOf(t), QStringLiteral("cabinet-detail-date"));
  fact(column, QStringLiteral("Note"), t.note, QStringLiteral("cabinet-detail-note"));
  QStringList names = t.names;
  if (names.isEmpty()) names = winners.value(t.id);
  if (!names.isEmpty())
    fact(column, QStringLiteral("Won by"), names.join(QStringLiteral(", ")), QStringLiteral("cabinet-detail-winners"));
  return box;
}

QWidget* stackDetail(const TrophyStack& stack) {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("cabinet-detail-stack"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* heading = qorFlowLabel(stack.label(), QorType::headingStyle(QorColors::textPrimary()),
                               QStringLiteral("cabinet-detail-title"));
  heading->setContentsMargins(0, 0, 44, 8);
  column->addWidget(heading);
  for (const Trophy& t : stack.trophies) {
    column->addSpacing(8);
    column->addWidget(qorFlowLabel(t.title, QorType::bodyStyle(QorColors::textPrimary(), 600)));
    QStringList meta{t.placementLabel()};
    if (t.season) meta << *t.season;
    if (const auto d = dateOf(t)) meta << *d;
    column->addWidget(qorFlowLabel(meta.join(QStringLiteral(" · ")), QorType::captionStyle(QorColors::textMuted())));
  }
  return box;
}

}  // namespace

QWidget* cabinetDetailContent(const TrophyStack& stack, const QHash<QString, QStringList>& winners) {
  if (stack.trophies.isEmpty()) return new QWidget;
  if (stack.size() == 1) return trophyDetail(stack.first(), winners);
  return stackDetail(stack);
}

}  // namespace qor
