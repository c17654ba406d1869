/*
 * Lays out the signing message as a check ring beside two text lines, and wraps it in a moment of
 * its own only when asked to stand alone. The visible line and the spoken announcement both come
 * from line(), so they cannot drift apart.
 */
#include "app/features/transfers/views/contract_signed_moment.h"

#include "app/core/feedback/qor_check_ring.h"
#include "app/core/feedback/qor_moment_rise.h"
#include "app/core/feedback/qor_small_moment.h"
#include "app/core/moments/qor_moment_kinds.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/features/transfers/models/transfer_offer.h"
#include "app/features/transfers/views/transfer_text.h"
#include "lib/ui/layout/layout_builder.h"

namespace qor {

ContractSignedMoment::ContractSignedMoment(QString riderName, QString teamName, qint64 seasons, bool standalone,
                                           QWidget* parent)
    : QWidget(parent), riderName_(std::move(riderName)), teamName_(std::move(teamName)), seasons_(seasons) {
  setObjectName(QStringLiteral("contract-signed-moment"));
  using namespace ui;
  QFont title = QorType::bodyStyle().font;
  title.setWeight(QFont::ExtraBold);
  auto* texts = Column{gap(QorSpace::s2),
                       transferLine(QStringLiteral("Contract signed"), title, &QorColors::textPrimary,
                                    QStringLiteral("contract-signed-title")),
                       transferParagraph(line(), QorType::bodyStyle().font, &QorColors::textSecondary,
                                         QStringLiteral("contract-signed-line"))}
                    .widget();
  QWidget* content = Row{gap(QorSpace::s12), align(new QorCheckRing(32, QorColors::success()), Qt::AlignVCenter),
                         grow(new QorMomentRise(texts, 0.30, 0.65), 1)}
                         .widget();
  // Pass false when the widget sits inside another moment: it then adds only the content, and the
  // enclosing moment drives the rise. Standalone, the wrapper is active from the start and carries
  // the announcement.
  if (standalone) {
    QorSmallMoment::Options o;
    o.spec = moment::contractSigned;
    o.active = true;
    o.announce = QStringLiteral("Contract signed. ") + line();
    o.ribbonRadius = 12;
    Column{padding(0), Item(new QorSmallMoment(content, o))}.into(this);
  } else {
    Column{padding(0), Item(content)}.into(this);
  }
}

// With "A", "B" and 2 this gives "A joins B · 2 seasons"; seasonsText picks the singular for 1.
QString ContractSignedMoment::line(const QString& riderName, const QString& teamName, qint64 seasons) {
  return riderName + QStringLiteral(" joins ") + teamName + QStringLiteral(" · ") + seasonsText(seasons);
}

}  // namespace qor
