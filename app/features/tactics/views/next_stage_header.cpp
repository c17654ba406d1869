/*
 * Builds and paints the card that names the next stage. The constructor turns the stored stage
 * into a column of texts and puts the button beside it, while factsLine() decides which details
 * there are to show. The stage is kept as a member because the button needs its id long after
 * construction.
 */
#include "app/features/tactics/views/next_stage_header.h"

#include "app/core/routing/stage_navigation.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_styles.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/stage_title.h"
#include "app/core/widgets/qor_state_text.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLocale>
#include <QPainter>
#include <QPushButton>

namespace qor {

namespace {

// The colour comes as a function rather than a value, which is why callers pass the address of a
// QorColors function.
QorStateText* text(const QString& value, const QFont& font, std::function<QColor()> color, const QString& key) {
  auto* t = new QorStateText;
  t->setText(value);
  t->setTextFont(font);
  t->setColor(std::move(color));
  t->setWordWrap(true);
  t->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // A long stage name wraps; it never widens the card.
  QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // A newly made policy has height-for-width off. Without it the layout would not ask how tall the
  // wrapped text gets at its given width, and a second line could be cut off.
  policy.setHeightForWidth(true);
  t->setSizePolicy(policy);
  t->setObjectName(key);
  return t;
}

}  // namespace

// Details that are not known are skipped before joining, so no separator is left dangling. A world
// "Alpha" and 42.195 km without a date give "Alpha  ·  42.2 km". The English locale keeps day and
// month names the same on every system.
QString NextStageHeader::factsLine(const Stage& stage) {
  QStringList facts;
  if (stage.raceDate)
    facts.append(QLocale(QLocale::English).toString(stage.raceDate->toLocalTime(), QStringLiteral("ddd d MMM")));
  if (stage.world && !stage.world->isEmpty()) facts.append(*stage.world);
  if (stage.distanceKm) facts.append(QString::number(*stage.distanceKm, 'f', 1) + QStringLiteral(" km"));
  return facts.join(QStringLiteral("  ·  "));
}

NextStageHeader::NextStageHeader(Stage stage, QWidget* parent) : QWidget(parent), stage_(std::move(stage)) {
  setObjectName(QStringLiteral("next-stage-header"));
  using namespace ui;
  QFont label = QorType::font(11, 700);
  label.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
  // Reads the member, as the constructor's parameter has already been moved from.
  const QString facts = factsLine(stage_);
  auto* open = new QPushButton(QStringLiteral("Open stage"));
  open->setObjectName(QStringLiteral("next-stage-open"));
  qorSetButtonKind(open, QorButtonKind::text);
  open->setMinimumSize(44, 44);
  connect(open, &QPushButton::clicked, this, [this] { startDetached(navigateToStage(this, stage_.id)); });
  auto* lines = Column{gap(QorSpace::s4), text(QStringLiteral("NEXT STAGE"), label, &QorColors::textMuted, QString()),
                       text(stageTitle(stage_.stageNumber, stage_.name), QorType::headingStyle().font,
                            &QorColors::textPrimary, QStringLiteral("next-stage-title")),
                       when(!facts.isEmpty(), Item(text(facts, QorType::bodyStyle().font, &QorColors::textSecondary,
                                                        QStringLiteral("next-stage-facts"))))}
                    .widget();
  // The text column takes all the width the button leaves, which it needs because its texts ignore
  // their own preferred width.
  Row{padding(QorSpace::card), gap(QorSpace::s12), grow(lines), align(open, Qt::AlignVCenter)}.into(this);
}

void NextStageHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QorStyles::card().paint(painter, rect());
}

}  // namespace qor
