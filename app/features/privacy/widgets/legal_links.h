#pragma once

#include <QWidget>

namespace qor {

// The links to the privacy policy and the terms of service, side by side and
// wrapping when short; each opens its page through legalUrlOpener.
class LegalLinksRow : public QWidget {
  Q_OBJECT
 public:
  explicit LegalLinksRow(QWidget* parent = nullptr);
};

}  // namespace qor
