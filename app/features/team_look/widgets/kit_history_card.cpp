/*
 * Fetches a team's past kits once, from the constructor, and lists them as a swatch with its kind
 * and period. The card starts hidden and becomes visible only at the end of rebuild(), which
 * load() calls after a successful fetch. A failure sets `failed_` and leaves `looks_` empty, so
 * the card stays hidden.
 */
#include "app/features/team_look/widgets/kit_history_card.h"

#include "app/core/team_identity/kit/kit_swatch.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/time_labels.h"
#include "app/core/widgets/qor_state_text.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qor {

KitHistoryCard::KitHistoryCard(QString teamId, QWidget* parent) : QWidget(parent), teamId_(std::move(teamId)) {
  setObjectName(QStringLiteral("kit-history"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 16, 0, 0);
  column_->setSpacing(4);
  // Takes no space until there is something to show.
  setVisible(false);
  startDetached(load(QPointer<KitHistoryCard>(this)));
}

QCoro::Task<> KitHistoryCard::load(QPointer<KitHistoryCard> self) {
  // Copied before the wait, because the log line in the catch block runs before `self` is tested
  // and the card may be gone by then.
  const QString teamId = self->teamId_;
  QList<KitLook> looks;
  bool failed = false;
  try {
    looks = co_await KitHistoryApi::instance().forTeam(teamId);
  } catch (const std::exception& e) {
    log("KitHistory", QStringLiteral("history of ") + teamId + QStringLiteral(" not loaded: ") + errorText(e));
    failed = true;
  }
  if (!self) co_return;
  if (failed) {
    self->failed_ = true;
    co_return;
  }
  self->looks_ = std::move(looks);
  self->rebuild();
}

// A missing end means the kit is still worn and a missing start means the start is unknown. With
// neither date the text is just "Now"; with only an end it is "Until" and that date.
QString KitHistoryCard::periodText(const KitLook& look) {
  if (!look.validTo) {
    if (!look.validFrom) return QStringLiteral("Now");
    return QStringLiteral("Now · since ") + formatDate(*look.validFrom);
  }
  if (!look.validFrom) return QStringLiteral("Until ") + formatDate(*look.validTo);
  return formatDate(*look.validFrom) + QStringLiteral(" – ") + formatDate(*look.validTo);
}

// Appends to `column_` without emptying it, so it must run once per card; a second call would
// repeat the heading and rows.
void KitHistoryCard::rebuild() {
  if (!looks_) return;
  QFont heading = QorType::captionStyle().font;
  heading.setWeight(QFont::Weight(800));
  heading.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  column_->addWidget(qorParagraph(QStringLiteral("KIT HISTORY"), heading, &QorColors::textSecondary));
  bool anyEnded = false;
  for (const KitLook& look : *looks_) {
    anyEnded = anyEnded || look.validTo.has_value();
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("kit-history-") + look.id);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(new KitSwatch(look.identity, KitSwatchSize::m, {}, {}, {}, row), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(qorParagraph(look.isAway() ? QStringLiteral("Away kit") : QStringLiteral("Home kit"),
                                  QorType::font(14, 600), &QorColors::textPrimary));
    texts->addWidget(qorParagraph(periodText(look), QorType::captionStyle().font, &QorColors::textMuted));
    // Takes up the spare height below the two texts, so they stay level with the top of the
    // swatch.
    texts->addStretch(1);
    line->addLayout(texts, 1);
    column_->addWidget(row);
  }
  // Also true for an empty list, where the card shows the heading and this note alone. One look
  // with an end date, home or away, is enough to drop the note.
  if (!anyEnded) {
    column_->addWidget(qorParagraph(
        QStringLiteral("Earlier kits were not kept. From now on, every new look of the team's kit is listed here."),
        QorType::captionStyle().font, &QorColors::textMuted, QStringLiteral("kit-history-empty")));
  }
  setVisible(true);
}

}  // namespace qor
