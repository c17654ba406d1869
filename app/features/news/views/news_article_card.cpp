/*
 * Draws one news item and turns a click or key press on a long article into a call to its owner.
 * The card does not flip itself: it calls onToggle_, and the owner comes back through setOpened,
 * which stores the state and has showBody put a new text view in place. Whether the article is
 * long is settled once, in the constructor, and decides the focus, the cursor, the last line and
 * the reaction to input.
 */
#include "app/features/news/views/news_article_card.h"

#include "app/core/messaging/views/message_body.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/qor_chip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/core/widgets/qor_tinted_box.h"
#include "app/features/news/models/news_site_texts.h"
#include "lib/ui/layout/layout_builder.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace qor {

NewsArticleCard::NewsArticleCard(const NewsItem& item, const QString& key, bool opened,
                                 std::function<void()> onToggle, QWidget* parent)
    : QWidget(parent),
      body_(item.body),
      long_(newsArticleIsLong(item.body)),
      opened_(opened),
      onToggle_(std::move(onToggle)) {
  using namespace ui;
  auto* chip = new QorChip(newsArticleChip(item), &QorColors::primary);
  chip->setObjectName(QStringLiteral("news-article-category"));
  QLabel* date = qorPlainLabel(item.published ? newsArticleDate(*item.published) : QString(),
                               QorType::captionStyle(QorColors::textMuted()), QStringLiteral("news-article-date"));
  date->setVisible(item.published.has_value());
  QLabel* title = qorFlowLabel(item.title, QorType::headingStyle(QorColors::textPrimary(), 700),
                               QStringLiteral("news-article-title"));
  auto* bodyHolder = new QWidget;
  bodyHost_ = new QVBoxLayout(bodyHolder);
  bodyHost_->setContentsMargins(0, 0, 0, 0);
  bodyHolder->setVisible(!body_.isEmpty());
  // Created without text, as showBody words it for the open and closed states; the label must
  // therefore exist before the constructor's closing call.
  more_ = qorPlainLabel(QString(), QorType::bodyStyle(QorColors::primary(), 600), QStringLiteral("news-article-more"));
  more_->setVisible(long_);
  auto* box = new QorTintedBox(Column{gap(QorSpace::s8),
                                      Row{gap(QorSpace::s8), align(chip, Qt::AlignVCenter), Stretch{},
                                          align(date, Qt::AlignVCenter)},
                                      title, bodyHolder, more_}
                                   .widget(),
                               {.fill = &QorColors::cardBg,
                                .border = &QorColors::cardBorder,
                                .radius = 12,
                                .padding = QMargins(QorSpace::s16, QorSpace::s16, QorSpace::s16, QorSpace::s16)});
  setObjectName(QStringLiteral("news-article-") + key);
  // A plain widget takes no focus by default, so Tab passes over short cards and stops at those
  // that have something to open.
  if (long_) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(item.title);
  }
  Column{box}.into(this);
  showBody();
}

void NewsArticleCard::mouseReleaseEvent(QMouseEvent* event) {
  // The release has to fall inside the card, so pressing and then dragging off it cancels the tap.
  if (long_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onToggle_) {
    onToggle_();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void NewsArticleCard::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (long_ && onToggle_ && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
    onToggle_();
    return;
  }
  QWidget::keyPressEvent(event);
}

void NewsArticleCard::setOpened(bool opened) {
  // Setting the current state again returns here, so the text view is not replaced for nothing.
  if (!long_ || opened == opened_) return;
  opened_ = opened;
  showBody();
}

void NewsArticleCard::showBody() {
  // Set ahead of the return for an empty body, so shownBody() is right even when no view is made.
  shownBody_ = long_ && !opened_ ? newsArticlePreview(body_) : body_;
  if (long_) more_->setText(opened_ ? QStringLiteral("Show less") : QStringLiteral("Read the whole article"));
  if (body_.isEmpty()) return;
  if (bodyView_) {
    // The old view is hidden at once so that two texts do not stand together, but deleted later,
    // since this can run inside the card's own event handler.
    bodyHost_->removeWidget(bodyView_);
    bodyView_->hide();
    bodyView_->deleteLater();
  }
  bodyView_ = new MessageBody(shownBody_, nullptr, QorType::bodyStyle().font, QorColors::textSecondary());
  bodyView_->setObjectName(QStringLiteral("news-article-body"));
  // The whole card of a long article is its button: its text takes no
  // clicks of its own (no selection), so a tap anywhere opens or closes it.
  // A short article's text stays selectable.
  if (long_) {
    bodyView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (QLabel* text = bodyView_->textView()) text->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  bodyHost_->addWidget(bodyView_);
}

}  // namespace qor
