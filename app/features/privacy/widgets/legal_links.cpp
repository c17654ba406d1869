/*
 * Lays out two legal links in a flow layout, asking for their addresses once, as the row is built.
 */
#include "app/features/privacy/widgets/legal_links.h"

#include "app/core/constants/legal_links.h"
#include "app/core/widgets/legal_link.h"
#include "lib/ui/layout/flow_layout.h"

namespace qor {

LegalLinksRow::LegalLinksRow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("legal-links-row"));
  auto* flow = new ui::FlowLayout(this);
  // No margins of its own, so the links start at the row's edge and the parent layout decides the
  // inset.
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setSpacings(16, 0);
  flow->addWidget(new LegalLink(QStringLiteral("Privacy policy"), privacyPolicyUrl(), 14,
                                QStringLiteral("legal-privacy-link")));
  flow->addWidget(new LegalLink(QStringLiteral("Terms of service"), termsOfServiceUrl(), 14,
                                QStringLiteral("legal-terms-link")));
}

}  // namespace qor
