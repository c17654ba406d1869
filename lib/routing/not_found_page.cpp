/*
 * Shows one centred, wrapped and selectable line of text for a location that cannot be displayed;
 * the static helpers compose that text from a path, and the caller passes it to the constructor.
 */
#include "lib/routing/not_found_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qor::routing {

NotFoundPage::NotFoundPage(const QString& text, QWidget* parent) : QWidget(parent), label_(new QLabel(this)) {
  setObjectName(QStringLiteral("router-not-found"));
  label_->setObjectName(QStringLiteral("router-not-found-text"));
  // QLabel otherwise detects rich text by itself and would render a path that looks like markup.
  label_->setTextFormat(Qt::PlainText);  // the path comes from outside
  label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label_->setWordWrap(true);
  label_->setAlignment(Qt::AlignCenter);
  label_->setText(text);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
}

QString NotFoundPage::text() const {
  return label_->text();
}

QString NotFoundPage::noSuchPageText(const QString& path) {
  return QStringLiteral("No such page: ") + path;
}

QString NotFoundPage::buildFailedText(const QString& path) {
  return QStringLiteral("This page could not be opened: ") + path;
}

}  // namespace qor::routing
