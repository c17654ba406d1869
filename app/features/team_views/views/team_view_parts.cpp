/*
 * Builds the shared pieces of the team views: a card, an icon message, captions, a label with its
 * value, and a body whose content can be swapped. teamViewFailure turns a load error into a
 * TeamViewMessage and decides from the error whether a retry is offered. TeamViewBody is the piece
 * with changing state: its constructor picks a scrolling or a plain layout once, and each
 * setContent call follows that choice. The others are laid out in their constructors and stay as
 * built.
 */
#include "app/features/team_views/views/team_view_parts.h"

#include "app/core/errors/error_texts.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/permission_errors.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/team_views/services/team_views_api.h"
#include "lib/base/unhandled.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qor {

namespace {

// A Material icon of a fixed size in the muted text colour of the active palette.
class IconMark : public QWidget {
 public:
  // The widget is 8 larger than the glyph, so a size of 48 gives a 56 by 56 square with 4 to spare
  // on each side.
  IconMark(char16_t icon, int size) : icon_(icon), size_(size) { setFixedSize(size + 8, size + 8); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    drawMaterialIcon(p, QRectF(rect()), icon_, size_, QorColors::textMuted());
  }

 private:
  char16_t icon_;
  int size_;
};

}  // namespace

TeamViewCard::TeamViewCard(QWidget* child, int padding, QWidget* parent) : QWidget(parent), child_(child) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(padding, padding, padding, padding);
  layout->addWidget(child);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void TeamViewCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  CardDecoration look = qorCardDecoration();
  look.shadowColor = Qt::transparent;  // flat inside a page
  // Half a pixel comes off each side, so a card 300 wide is painted from 0.5 to 299.5 and its
  // antialiased edge stays inside the widget.
  paintCard(p, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), look);
}

TeamViewMessage::TeamViewMessage(char16_t icon, const QString& title, const QString& message,
                                 std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent), title_(title), message_(message), hasRetry_(bool(onRetry)) {
  using namespace ui;
  setObjectName(QStringLiteral("team-view-message"));
  QLabel* heading = qorPlainLabel(title, QorType::headingStyle(), QStringLiteral("team-view-message-title"));
  QLabel* body = qorPlainLabel(message, QorType::bodyStyle(QorColors::textSecondary()),
                               QStringLiteral("team-view-message-text"));
  for (QLabel* label : {heading, body}) {
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
  }
  QPushButton* retry = nullptr;
  if (onRetry) {
    retry = qorButton(QStringLiteral("Retry"), QStringLiteral("team-view-retry"), QorButtonKind::outlined);
    retry->setMinimumSize(44, 44);
    // The callback is moved into the connection here, so onRetry must not be tested or called
    // after this line; hasRetry_ was taken from it in the initialiser list. With the message as
    // context object, the connection ends when the message is destroyed.
    connect(retry, &QPushButton::clicked, this, [run = std::move(onRetry)] { run(); });
  }
  auto* inner = Column{padding(24), gap(12), Stretch{}, align(new IconMark(icon, 48), Qt::AlignHCenter), heading, body,
                       when(retry != nullptr, align(retry, Qt::AlignHCenter)), Stretch{}}
                    .widget();
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // The inner column grows to the viewport, which lets its two stretches centre the message
  // vertically; when the text needs more height than there is, the area scrolls instead.
  scroll->setWidgetResizable(true);
  scroll->setWidget(inner);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
}

TeamViewSectionLabel::TeamViewSectionLabel(const QString& label, QWidget* parent) : QWidget(parent) {
  QLabel* text = qorPlainLabel(label, QorType::captionStyle(QorColors::textSecondary(), 800));
  // QLabel hands out its font as a constant, so the letter spacing is set on a copy, which then
  // has to be given back to the label.
  QFont font = text->font();
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  text->setFont(font);
  text->setObjectName(QStringLiteral("team-view-section"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 16, 0, 6);
  layout->addWidget(text);
}

TeamViewStat::TeamViewStat(const QString& label, const QString& value, QWidget* parent) : QWidget(parent) {
  QLabel* caption = qorPlainLabel(label.toUpper(), QorType::captionStyle(QorColors::textSecondary(), 800),
                                  QStringLiteral("team-view-stat-label"));
  QFont font = caption->font();
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  caption->setFont(font);
  QLabel* shown = qorPlainLabel(value, QorType::headingStyle(), QStringLiteral("team-view-stat-value"));
  setMinimumWidth(72);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(caption);
  layout->addWidget(shown);
}

TeamViewMessage* teamViewFailure(const std::exception_ptr& error, const TeamViewFailureTexts& texts,
                                 std::function<void()> onRetry) {
  // A null error skips this branch and ends in the cloud-off message below, which has a retry.
  if (error && isTeamViewRefused(error)) {
    const std::optional<TeamContext>& context = TeamContextService::instance().contextNotifier().value();
    // Three cases are kept apart: no team context held (nullopt), viewing as an admin (true) and
    // not doing so (false).
    const std::optional<bool> viewing = context ? std::optional<bool>(context->isAdminViewing()) : std::nullopt;
    const QString line = adminViewRefusal(error, viewing).value_or(texts.refusalLine);
    // No callback is passed, so hasRetry() is false and no button is built.
    return new TeamViewMessage(teamviewicon::lock, texts.refusedTitle, line);
  }
  return new TeamViewMessage(materialicon::cloudOff, texts.failureTitle,
                             failureText(error, QStringLiteral("Check your connection and try again.")),
                             std::move(onRetry));
}

TeamViewBody::TeamViewBody(bool scrolls, QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (!scrolls) {
    // Exactly one of plain_ and scroll_ is set after construction, and setContent tells the two
    // modes apart by scroll_ alone.
    plain_ = layout;
    return;
  }
  scroll_ = new QScrollArea;
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A bar that is there all the time keeps the viewport width steady, so text does not wrap anew
  // when a row opens and the content outgrows the view.
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(scroll_);
}

void TeamViewBody::setContent(QWidget* fresh) {
  if (scroll_) {
    // Read before the swap, because QScrollArea::setWidget puts the bars back to 0. The later
    // setValue is clamped to the new range: a kept 400 becomes 250 if the new content scrolls no
    // further than that.
    const int kept = scroll_->verticalScrollBar()->value();
    // takeWidget hands the old content back to this method; left in place, it would be deleted at
    // once by setWidget. deleteLater lets a click handler inside the old content finish when it
    // was the one that led to this call.
    QWidget* old = scroll_->takeWidget();
    scroll_->setWidget(fresh);
    if (old) old->deleteLater();
    scroll_->verticalScrollBar()->setValue(kept);
  } else {
    if (content_) {
      plain_->removeWidget(content_);
      content_->deleteLater();
    }
    plain_->addWidget(fresh);
  }
  content_ = fresh;
}

}  // namespace qor
