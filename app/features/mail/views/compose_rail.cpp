/*
 * Builds the parts of the compose page that pick a template, leave the page, discard the draft or
 * open another draft. The wide page uses composeTemplatesRail, which sorts the offered templates
 * into folds and takes the list from composeDraftsList at its foot; the narrow page uses
 * composeCompactHeader, where the same choice sits in a menu. Nothing here changes the current
 * template or a draft: a click runs the callback passed in. The current template is marked once,
 * when a widget is built, so a new choice shows after the caller builds the widgets again.
 */
#include "app/features/mail/views/compose_rail.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/features/mail/views/mail_card.h"
#include "app/features/mail/views/mail_cards.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace qor {

namespace {

constexpr char16_t kBackIcon = 0xe5c4;    // arrow_back
constexpr char16_t kDeleteIcon = 0xe872;  // delete
constexpr char16_t kDraftsIcon = 0xe151;  // drafts
// The least height of a template item and the fixed height of a draft row.
constexpr int kItemHeight = 44;
constexpr int kMenuEntryHeight = 48;
// The most rows the drafts fold builds. Its summary still counts all drafts: with 11 of them it
// reads "11 on this device" above 8 rows.
constexpr int kDraftsShown = 8;

// The colour comes as a function rather than a value, so the line can ask for it itself. An empty
// key leaves the line without an object name.
QorTextLine* textLine(const QString& text, const QFont& font, std::function<QColor()> color, const QString& key = {}) {
  auto* line = new QorTextLine(text);
  line->setTextFont(font);
  line->setColor(std::move(color));
  if (!key.isEmpty()) line->setObjectName(key);
  return line;
}

// A menu entry 48 high: the template's icon in the secondary colour and its label.
class TemplateMenuEntry : public QWidget {
 public:
  // The entry is the default widget of `action`, so it has to paint its own hover and trigger the
  // action itself.
  TemplateMenuEntry(ComposeTemplate t, QAction* action) : action_(action) {
    setObjectName(QStringLiteral("compose-menu-entry-") + composeTemplateCode(t));
    setMinimumHeight(kMenuEntryHeight);
    setMinimumWidth(220);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(12);
    row->addWidget(mailIcon(composeTemplateIcon(t), 20, QorColors::textSecondary()));
    row->addWidget(textLine(composeTemplateLabel(t), QorType::bodyStyle().font, &QorColors::textPrimary), 1);
    setMouseTracking(true);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // A release outside the entry does nothing. Triggering the action is what reaches the handler
    // in TemplateMenuButton, which closes the menu and passes the template on.
    if (rect().contains(event->position().toPoint()) && action_) action_->trigger();
  }
  void enterEvent(QEnterEvent*) override {
    hover_ = true;
    update();
  }
  void leaveEvent(QEvent*) override {
    hover_ = false;
    update();
  }
  void paintEvent(QPaintEvent*) override {
    if (!hover_) return;
    QPainter p(this);
    p.fillRect(rect(), qorWithOpacity(QorColors::primary(), 0.10));
  }

 private:
  // The action owns this entry through setDefaultWidget. The pointer back is a QPointer, so it
  // reads null once the action is gone.
  QPointer<QAction> action_;
  bool hover_ = false;
};

// A quiet icon button with a tooltip (a push button, so that keyboard and
// screen readers treat it as one).
QPushButton* iconButton(char16_t icon, const QString& tip, const QString& key, std::function<void()> run) {
  // The button has an icon and no text, so the tip doubles as the accessible name; without it a
  // screen reader would have nothing to say. The button is also the context of the connection,
  // which ends with it.
  QPushButton* b = qorButton(QString(), key, QorButtonKind::text, QorButtonTone::accent, icon, 22);
  b->setToolTip(tip);
  b->setAccessibleName(tip);
  QObject::connect(b, &QPushButton::clicked, b, std::move(run));
  return b;
}

// The back arrow of the rail and the header.
QWidget* backButton(std::function<void()> back) {
  return iconButton(kBackIcon, QStringLiteral("Back to Mail"), QStringLiteral("compose-back"), std::move(back));
}

// The button that shows the current template and opens the menu of them.
class TemplateMenuButton : public QAbstractButton {
 public:
  // The menu is filled here, once, from `offered`; the button's own icon and label show `current`
  // and stay as they are after a pick.
  TemplateMenuButton(const QList<ComposeTemplate>& offered, ComposeTemplate current,
                     std::function<void(ComposeTemplate)> pick)
      : current_(current) {
    setObjectName(QStringLiteral("compose-template-menu"));
    setToolTip(QStringLiteral("Templates"));
    setAccessibleName(QStringLiteral("Templates"));
    setMinimumHeight(kMenuEntryHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(10);
    QWidget* icon = mailIcon(composeTemplateIcon(current), 22, QorColors::primary());
    // The icon, the label and the arrow let the mouse through, so a press on them lands on the
    // button. Otherwise the child under the pointer would be the target.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon);
    QorTextLine* label = textLine(composeTemplateLabel(current), QorType::headingStyle().font, &QorColors::textPrimary,
                                  QStringLiteral("compose-template-menu-label"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label);
    QWidget* arrow = mailIcon(QStringLiteral("arrow_drop_down"), 22, QorColors::textSecondary());
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(arrow);
    row->addStretch(1);

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("compose-template-menu-list"));
    for (ComposeTemplate t : offered) {
      // The action is a child of the menu and the menu a child of the button, so all of them go
      // when the button is deleted.
      auto* action = new QWidgetAction(menu_);
      action->setObjectName(QStringLiteral("compose-menu-") + composeTemplateCode(t));
      action->setText(composeTemplateLabel(t));
      action->setDefaultWidget(new TemplateMenuEntry(t, action));
      QMenu* menu = menu_;
      connect(action, &QAction::triggered, this, [menu, pick, t] {
        // The entry triggers its action directly, past the menu's own mouse handling, so the menu
        // has to be closed by hand. It closes before `pick` runs, so nothing here touches the menu
        // after the caller's code.
        menu->close();
        pick(t);
      });
      menu_->addAction(action);
    }
    // popup(), not exec(): no nested event loop.
    connect(this, &QAbstractButton::clicked, this, [this] { menu_->popup(mapToGlobal(QPoint(0, height()))); });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Just the background is drawn here, for hover or keyboard focus; the icon, label and arrow
    // are child widgets that paint themselves.
    if (!underMouse() && !hasFocus()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.fillPath(path, qorWithOpacity(QorColors::primary(), 0.08));
  }

 private:
  ComposeTemplate current_;
  QMenu* menu_ = nullptr;
};

// A draft of the list: its template's icon (an error icon when it failed) and headline.
class DraftRow : public QAbstractButton {
 public:
  explicit DraftRow(const ComposeDraft& d) {
    setObjectName(QStringLiteral("compose-draft-") + d.id);
    setMinimumHeight(kItemHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // The failure is put into words as well as into the icon and its colour. A failed draft with
    // the headline "Training camp" reads "Not sent · Training camp", on screen and as the
    // accessible name.
    const QString headline = (d.failed ? QStringLiteral("Not sent · ") : QString()) + d.headline();
    setAccessibleName(headline);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(10);
    QWidget* icon = d.failed ? mailIcon(QStringLiteral("error_outline"), 18, QorColors::error())
                             : mailIcon(composeTemplateIcon(d.templ), 18, QorColors::textMuted());
    icon->setObjectName(d.failed ? QStringLiteral("compose-draft-failed") : QStringLiteral("compose-draft-icon"));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon);
    QorTextLine* text =
        textLine(headline, QorType::font(12, 600), &QorColors::textMuted, QStringLiteral("compose-draft-headline"));
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(text, 1);
  }
  // The vertical policy is Fixed, so the hinted height is the row's height. The 200 is just a
  // starting width, as the row expands sideways.
  QSize sizeHint() const override { return {200, kItemHeight}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!underMouse()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    p.fillPath(path, qorWithOpacity(QorColors::primary(), 0.08));
  }
};

}  // namespace

// `selected` is set for the item's lifetime and decides the icon colour, the label's weight and
// the painted frame.
ComposeTemplateItem::ComposeTemplateItem(ComposeTemplate templ, bool selected, QWidget* parent)
    : QAbstractButton(parent), templ_(templ), selected_(selected) {
  setObjectName(QStringLiteral("compose-template-") + composeTemplateCode(templ));
  setAccessibleName(composeTemplateLabel(templ));
  // A click must not toggle the item: which template is current comes from the caller, not from
  // the button's checked state.
  setCheckable(false);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 6, 10, 6);
  row->setSpacing(10);
  QWidget* icon = mailIcon(composeTemplateIcon(templ), 20, selected ? QorColors::primary() : QorColors::textMuted());
  icon->setObjectName(QStringLiteral("compose-template-icon"));
  icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(icon);
  auto* texts = new QVBoxLayout;
  texts->setContentsMargins(0, 0, 0, 0);
  texts->setSpacing(0);
  QorTextLine* label =
      textLine(composeTemplateLabel(templ), QorType::bodyStyle(std::nullopt, selected ? 800 : 600).font,
               &QorColors::textPrimary, QStringLiteral("compose-template-label"));
  QorTextLine* line = textLine(composeTemplateRailLine(templ), QorType::captionStyle().font, &QorColors::textMuted,
                               QStringLiteral("compose-template-line"));
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  line->setAttribute(Qt::WA_TransparentForMouseEvents);
  texts->addWidget(label);
  texts->addWidget(line);
  row->addLayout(texts, 1);
}

// Takes the size of the layout, raised to the 44 minimum: texts needing 38 give 44, texts needing
// 52 keep 52. With the Fixed vertical policy this height is the one the item gets.
QSize ComposeTemplateItem::sizeHint() const {
  QSize s = QAbstractButton::sizeHint();
  if (layout()) s = layout()->sizeHint();
  return {s.width(), std::max(s.height(), kItemHeight)};
}

QSize ComposeTemplateItem::minimumSizeHint() const {
  QSize s = layout() ? layout()->minimumSize() : QSize();
  // A least width of 0 lets the item become narrower than its texts, so a long label can't push
  // the rail's content past its fixed width. Without a layout the height of the empty QSize is -1,
  // and the maximum still gives 44.
  return {0, std::max(s.height(), kItemHeight)};
}

void ComposeTemplateItem::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  // The half-pixel inset puts the centre of the 1-pixel border in the middle of the outermost
  // pixels, so the line is neither cut off nor smeared over two rows.
  path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  // Selection goes before hover and focus, so the current item looks the same with the pointer on
  // it.
  if (selected_) {
    p.fillPath(path, qorWithOpacity(QorColors::primary(), 0.14));
    p.setPen(QPen(qorWithOpacity(QorColors::primary(), 0.60), 1));
    p.drawPath(path);
  } else if (underMouse() || hasFocus()) {
    p.fillPath(path, qorWithOpacity(QorColors::primary(), 0.06));
  }
}

// The club name wins over the team name when both are set. A role word "Manager" with the club
// "Velo Nord" gives "Templates for manager of Velo Nord"; an empty role word gives "Templates for
// a rider of Velo Nord".
QString composeRailCaption(const ComposerPowers& powers) {
  const std::optional<QString> place = powers.clubName ? powers.clubName : powers.teamName;
  if (!place) return QStringLiteral("Templates for you");
  const QString role = powers.roleWord.isEmpty() ? QStringLiteral("a rider") : powers.roleWord.toLower();
  return QStringLiteral("Templates for ") + role + QStringLiteral(" of ") + *place;
}

char16_t composeGroupGlyph(ComposeGroup group) {
  // There is no default label, so compilers can warn when a new group lacks a case. The return
  // after the switch covers a value outside the enum.
  switch (group) {
    case ComposeGroup::contracts:
      return 0xe873;  // description
    case ComposeGroup::team:
      return 0xf233;  // groups
    case ComposeGroup::personal:
      return 0xe7ff;  // person_outline
    case ComposeGroup::league:
      return 0xe80b;  // public
  }
  return 0xe873;
}

// The rail becomes the parent of `drafts`. `pick` is copied into the items, while `back` is moved
// into its one button.
QWidget* composeTemplatesRail(const ComposerPowers& powers, ComposeTemplate current, QWidget* drafts,
                              std::function<void(ComposeTemplate)> pick, std::function<void()> back, QWidget* parent) {
  auto* rail = new QorKeptScrollArea(parent);
  rail->setObjectName(QStringLiteral("compose-rail"));
  rail->setFixedWidth(264);
  rail->setWidgetResizable(true);
  rail->setFrameShape(QFrame::NoFrame);
  // Nothing scrolls sideways, so the content has to fit into the 264 less the 12 margins and any
  // vertical scroll bar.
  rail->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget;
  auto* col = new QVBoxLayout(content);
  col->setContentsMargins(12, 12, 12, 16);
  col->setSpacing(8);

  auto* head = new QHBoxLayout;
  head->setSpacing(6);
  head->addWidget(backButton(std::move(back)));
  head->addWidget(textLine(QStringLiteral("New mail"), QorType::headingStyle(std::nullopt, 800).font,
                           &QorColors::textPrimary, QStringLiteral("compose-title")),
                  1);
  col->addLayout(head);
  QLabel* caption = mailPlainText(composeRailCaption(powers), QorType::captionStyle(QorColors::textMuted()),
                                  QStringLiteral("compose-rail-caption"));
  col->addWidget(caption);

  const QList<ComposeTemplate> offered = powers.templates();
  // This list sets the order of the folds, whatever the order of `offered`; within a fold the
  // offered order stays. A group left out of it would lose its templates from the rail without
  // notice.
  for (ComposeGroup g : {ComposeGroup::contracts, ComposeGroup::team, ComposeGroup::personal, ComposeGroup::league}) {
    QList<ComposeTemplate> mine;
    for (ComposeTemplate t : offered)
      if (composeTemplateGroup(t) == g) mine << t;
    if (mine.isEmpty()) continue;
    QStringList labels;
    for (ComposeTemplate t : mine) labels << composeTemplateLabel(t);
    MailFold fold;
    fold.title = composeGroupLabel(g);
    fold.summary = labels.join(QStringLiteral(" · "));
    fold.icon = composeGroupGlyph(g);
    // The personal fold starts open, and so does the one with the current template, so the marked
    // item can be seen without opening anything.
    fold.initiallyOpen = g == ComposeGroup::personal || composeTemplateGroup(current) == g;
    // Takes what follows the first dot of the group's name: a name "group.team" gives the key
    // "compose-group-team". A name without a dot would give an empty ending.
    fold.key = QStringLiteral("compose-group-") + composeGroupName(g).section(u'.', 1);
    // Captured by value: the fold may call this after the function has returned, when `mine` and
    // the parameters no longer exist.
    fold.child = [mine, current, pick] {
      auto* body = new QWidget;
      auto* list = new QVBoxLayout(body);
      list->setContentsMargins(0, 0, 0, 4);
      list->setSpacing(4);
      for (ComposeTemplate t : mine) {
        auto* item = new ComposeTemplateItem(t, t == current);
        QObject::connect(item, &QAbstractButton::clicked, item, [pick, t] { pick(t); });
        list->addWidget(item);
      }
      return body;
    };
    col->addWidget(mailFold(fold));
  }
  if (drafts) {
    col->addSpacing(8);
    col->addWidget(drafts);
  }
  // Takes up the height left over, so the folds stay together at the top of a tall page.
  col->addStretch(1);
  rail->setWidget(content);
  return rail;
}

QWidget* composeCompactHeader(const QList<ComposeTemplate>& offered, ComposeTemplate current,
                              std::function<void(ComposeTemplate)> pick, std::function<void()> back,
                              std::function<void()> discard, QWidget* parent) {
  struct Header : QWidget {
    using QWidget::QWidget;
    void paintEvent(QPaintEvent*) override {
      QPainter p(this);
      // Draws the border as the header's last pixel row; the bottom margin of 5 against 4 at the
      // top leaves room for it.
      p.fillRect(QRect(0, height() - 1, width(), 1), QorColors::border());
    }
  };
  auto* header = new Header(parent);
  header->setObjectName(QStringLiteral("compose-header"));
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(8, 4, 8, 5);
  row->setSpacing(4);
  row->addWidget(backButton(std::move(back)));
  row->addWidget(new TemplateMenuButton(offered, current, std::move(pick)), 1);
  row->addWidget(
      iconButton(kDeleteIcon, QStringLiteral("Discard draft"), QStringLiteral("compose-discard"), std::move(discard)));
  return header;
}

QWidget* composeDraftsList(const QList<ComposeDraft>& drafts, std::function<void(const ComposeDraft&)> open,
                           QWidget* parent) {
  // composeTemplatesRail accepts this null and then leaves out the gap above the list as well.
  if (drafts.isEmpty()) return nullptr;
  MailFold fold;
  fold.title = QStringLiteral("Drafts");
  fold.summary = QString::number(drafts.size()) + QStringLiteral(" on this device");
  fold.icon = kDraftsIcon;
  fold.key = QStringLiteral("compose-drafts");
  // mid() stops at the end of the list, so three drafts give three rows. The shown drafts are
  // copied into the fold's builder, which may run after `drafts` is gone.
  const QList<ComposeDraft> shown = drafts.mid(0, kDraftsShown);
  fold.child = [shown, open] {
    auto* body = new QWidget;
    auto* list = new QVBoxLayout(body);
    list->setContentsMargins(0, 0, 0, 4);
    list->setSpacing(2);
    for (const ComposeDraft& d : shown) {
      auto* row = new DraftRow(d);
      // The row keeps its own copy of the draft, so `open` receives it as it was when the list was
      // built.
      QObject::connect(row, &QAbstractButton::clicked, row, [open, d] { open(d); });
      list->addWidget(row);
    }
    return body;
  };
  return mailFold(fold, parent);
}

}  // namespace qor
