/*
 * Builds a combo box whose width comes from its layout and not from its entries, and returns it
 * without a parent for the caller to place.
 */
#include "app/core/widgets/qor_drop_down.h"

#include "app/core/theme/qor_tokens.h"

#include <QComboBox>
#include <QListView>

namespace qor {

QComboBox* qorDropDown(const QString& key, int minimumCharacters) {
  auto* box = new QComboBox;
  if (!key.isEmpty()) box->setObjectName(key);
  box->setMinimumHeight(QorSize::control);
  // The width hint follows the character count set next, so long entries added later do not change
  // it.
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->setMinimumContentsLength(minimumCharacters);
  box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  if (auto* list = qobject_cast<QListView*>(box->view())) list->setTextElideMode(Qt::ElideRight);
  return box;
}

}  // namespace qor
