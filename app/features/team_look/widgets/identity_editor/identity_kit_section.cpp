#include "app/features/team_look/widgets/identity_editor/identity_kit_section.h"

#include <QVBoxLayout>

namespace qor {

IdentityKitSection::IdentityKitSection(IdentityKitSectionArgs args, QWidget* parent)
    : QWidget(parent), args_(std::move(args)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  if (args_.extras) column->addWidget(args_.extras);
}

void IdentityKitSection::setIdentity(const TeamIdentity& identity) {
  args_.identity = identity;
  rebuild();
}

void IdentityKitSection::rebuild() {}

}  // namespace qor
