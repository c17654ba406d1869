/*
 * Builds the staff desk in one pass from a board, the ZRL board and the unread count: a strip of
 * counts, the confidence meter, a button for the first item, the item rows and an optional link to
 * the week. The constructor collects the parts in a list, whose order is the order on screen, and
 * frame() puts the card around them. The placeholder goes through the same frame(), so loading and
 * loaded desks share their title row and margins. Clicks only pass a route to the open callback.
 */
#include "app/features/home/views/home_todo_card.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_skeleton.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/home/models/home_board_texts.h"
#include "app/features/home/views/home_board_confidence.h"
#include "app/features/home/views/home_card.h"
#include "app/features/home/views/home_todo_row.h"
#include "app/features/home/views/quick_answer.h"
#include "lib/base/clock.h"
#include "lib/ui/layout/layout_builder.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kDashboard = 0xe871;
constexpr char16_t kMail = 0xe158;
constexpr char16_t kChecklist = 0xe6b1;
constexpr char16_t kClock = 0xe8b5;
constexpr char16_t kArrowForward = 0xe5c8;

// One count of the desk strip: a 16 px icon and a caption in tabular figures.
QWidget* deskChip(const QString& key, char16_t glyph, const QString& text, bool strong, QWidget* parent) {
  using namespace ui;
  auto* chip = new QWidget(parent);
  chip->setObjectName(key);
  chip->setAccessibleName(text);
  // A strong chip differs in weight, text colour and icon colour; the counts use it when they are
  // above zero.
  QFont font = QorType::captionStyle().font;
  font.setWeight(strong ? QFont::ExtraBold : QFont::DemiBold);
  auto* label = new QorTextLine(text, chip);
  label->setTextFont(font);
  // Tabular digits are equally wide, so a changing digit does not shift the text after it.
  label->setTabular(true);
  // The label receives the colour function itself, whereas the icon below gets a colour already
  // read at build time.
  label->setColor(strong ? &QorColors::textPrimary : &QorColors::textSecondary);
  label->setObjectName(key + QStringLiteral("-text"));
  Row{gap(QorSpace::s4),
      align(new QorIconGlyph(glyph, 16, strong ? QorColors::primary() : QorColors::textMuted(), chip),
            Qt::AlignVCenter),
      label}
      .into(chip);
  return chip;
}

}  // namespace

// The outer widget carries the view key and the gap below the card, so that gap lies outside the
// painted box.
QWidget* HomeTodoCard::frame(QWidget* body, char16_t icon, const QString& viewKey, const QString& title,
                             QWidget* parent) {
  using namespace ui;
  auto* outer = new QWidget(parent);
  outer->setObjectName(viewKey);
  auto* column = new QWidget;
  auto* heading = homeLabel(title, QorType::bodyStyle(QorColors::textPrimary(), 700), column, false);
  Column{gap(QorSpace::s4),
         Row{gap(QorSpace::s4), align(new QorIconGlyph(icon, 18, QorColors::primary(), column), Qt::AlignVCenter),
             grow(heading, 1)},
         body}
      .into(column);
  auto* card = new HomeCard(column, 0, false, outer);
  // HomeCard takes one padding for all four sides, so it is built with none and gets its margins
  // here, with a smaller one at the bottom.
  card->layout()->setContentsMargins(QorSpace::s16, QorSpace::s16, QorSpace::s16, QorSpace::s8);
  auto* layout = new QVBoxLayout(outer);
  layout->setContentsMargins(0, 0, 0, QorSpace::s16);
  layout->addWidget(card);
  return outer;
}

HomeTodoCard::HomeTodoCard(const HomeBoardModel& board, std::optional<ZrlBoard> zrl, int unreadOfficialMail,
                           std::optional<QString> weekRoute, Open open, QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  // One reading of the clock serves the items, the deadline and its wording, so they cannot
  // disagree about what has already passed.
  const QDateTime now = clock().nowDateTime();
  // The order returned here matters: the first item becomes the "Next: " button and the rows
  // follow in the same order.
  items_ = staffTodoItems(board, zrl, unreadOfficialMail, now);
  const std::optional<QDateTime> deadline = deskNextDeadline(board, zrl, now);
  auto* body = new QWidget;
  std::vector<Item> strip;
  strip.push_back(deskChip(QStringLiteral("home-desk-unread"), kMail,
                           QString::number(unreadOfficialMail) + QStringLiteral(" unread"), unreadOfficialMail > 0,
                           body));
  // Zero counts stay on the strip in the weak style: with 3 unread mails and no items it reads "3
  // unread" in bold and "0 to do" in the lighter weight. Only the deadline chip is left out when
  // it has no value.
  strip.push_back(deskChip(QStringLiteral("home-desk-todo"), kChecklist,
                           QString::number(items_.size()) + QStringLiteral(" to do"), !items_.isEmpty(), body));
  if (deadline)
    strip.push_back(deskChip(QStringLiteral("home-desk-deadline"), kClock,
                             QStringLiteral("next ") + boardWhen(*deadline, now), false, body));
  auto* stripBox = Wrap{gap(QorSpace::s16, QorSpace::s4), strip}.widget(body);
  stripBox->setObjectName(QStringLiteral("home-desk-strip"));
  std::vector<Item> rows{stripBox};
  if (board.teamId) {
    rows.push_back(Space{QorSpace::s8});
    rows.push_back(new HomeBoardConfidence(*board.teamId, body));
  }
  if (!items_.isEmpty()) {
    auto* next = new QPushButton(body);
    next->setObjectName(QStringLiteral("home-desk-next"));
    qorSetButtonKind(next, QorButtonKind::filled);
    setMaterialButtonIcon(next, kArrowForward, 18, QorColors::onPrimary());
    const QString text = QStringLiteral("Next: ") + items_.first().title;
    next->setText(text);
    next->setAccessibleName(text);
    next->setMinimumHeight(QorSize::tapTarget);
    // With the width hint ignored, a long title cannot widen the desk.
    next->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The route is copied into the handler, so a click does not depend on the list. The same is
    // done for the rows and the week link.
    const QString route = items_.first().route;
    connect(next, &QPushButton::clicked, this, [open, route] {
      if (open) open(route);
    });
    rows.push_back(Space{QorSpace::s8});
    rows.push_back(next);
    rows.push_back(Space{QorSpace::s4});
    // Starts again from the first item, so the one named on the button also has its own row.
    for (const TodoItem& item : items_) {
      // The rider's own availability is answered in place.
      if (item.id == QLatin1String("todo-my-availability") && board.mine.availability) {
        rows.push_back(new NextRaceQuickAnswer(*board.mine.availability, open, body));
        continue;
      }
      auto* row = new HomeTodoRow(item, body);
      connect(row, &QAbstractButton::clicked, this, [open, route = item.route] {
        if (open) open(route);
      });
      rows.push_back(row);
    }
  } else {
    auto* allSet = new QWidget(body);
    allSet->setObjectName(QStringLiteral("home-todo-all-set"));
    // The same minimum height as the placeholder's skeleton row, so an empty desk changes little
    // when loading ends.
    allSet->setMinimumHeight(QorSize::tapTarget);
    Row{gap(QorSpace::s8),
        align(new QorIconGlyph(materialicon::checkCircle, 18, QorColors::success(), allSet), Qt::AlignVCenter),
        grow(homeLabel(QStringLiteral("All set — nothing is waiting for you."),
                       QorType::captionStyle(QorColors::textPrimary(), 600), allSet),
             1)}
        .into(allSet);
    rows.push_back(Space{QorSpace::s8});
    rows.push_back(allSet);
  }
  if (weekRoute) {
    auto* week = new QPushButton(QStringLiteral("Everything this week →"), body);
    week->setObjectName(QStringLiteral("home-todo-week"));
    qorSetButtonKind(week, QorButtonKind::text);
    week->setMinimumSize(QorSize::tapTarget, QorSize::tapTarget);
    connect(week, &QPushButton::clicked, this, [open, route = *weekRoute] {
      if (open) open(route);
    });
    // The stretch takes the free width and keeps the link at the right edge.
    rows.push_back(Row{Stretch{}, week});
  }
  // The layout is made only now, when the list is complete; a part added to the list after this
  // line would not appear.
  Column{rows}.into(body);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame(body, kDashboard, QStringLiteral("home-todo-card"), QStringLiteral("Your desk"), this));
}

// Needs no board, so it can be shown before any data is there. Its own view key tells it apart
// from the loaded desk.
QWidget* homeTodoCardPlaceholder(QWidget* parent) {
  using namespace ui;
  auto* row = new QWidget;
  row->setMinimumHeight(QorSize::tapTarget);
  Row{gap(QorSpace::s8), align(qorSkeletonCircle(18, row), Qt::AlignVCenter),
      grow(align(qorSkeletonBar(QorSkeletonBarSpec{.widthFactor = 0.6, .height = 12, .radius = 4}, row),
                 Qt::AlignVCenter),
           1)}
      .into(row);
  auto* block = new QorSkeleton(row, QStringLiteral("Loading your to-do list"));
  return HomeTodoCard::frame(block, kDashboard, QStringLiteral("home-todo-placeholder"), QStringLiteral("Your desk"),
                             parent);
}

}  // namespace qor
