/*
 * Lists a team's ZRL rounds on the desk, each as a tile that opens its round, with a button to add
 * one for those who may manage. The section starts empty, loads the board and rebuilds all its
 * content from it. Opening a round or saving a new one leads to another load, and only the newest
 * load may replace the board. The answered counts last shown are kept across rebuilds, so a
 * counter can run on from its old number.
 */
#include "app/features/zrl/home/zrl_desk_section.h"

#include "app/core/feature/feature_registry.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/motion/qor_count_up.h"
#include "app/core/widgets/motion/qor_delta.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_card.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_state_text.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/tap_target.h"
#include "app/core/zrl/zrl_api.h"
#include "app/core/zrl/zrl_home_seams.h"
#include "app/features/race_desk/race_desk_api.h"
#include "app/features/zrl/home/zrl_home_install.h"
#include "lib/base/error.h"
#include "lib/base/log.h"
#include "lib/base/unhandled.h"
#include "lib/routing/route_location.h"
#include "lib/routing/router.h"
#include "lib/ui/layout/layout_builder.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

constexpr char16_t kTrophy = 0xea23;  // emoji_events
constexpr char16_t kAdd = 0xe145;     // add

// A round's tile: a card that opens the round on a click or Enter/Space.
class DeskTile : public QorCard {
 public:
  // Strong focus lets the tile be reached by Tab as well as by click, which the key handling below
  // needs.
  DeskTile(QWidget* content, std::function<void()> onTap) : QorCard(content), onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // The release has to fall inside the tile, so pressing, dragging off and letting go cancels
    // the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
  }
  void keyPressEvent(QKeyEvent* event) override {
    // Other keys go on to the card, and so do these three when there is no callback; a key that
    // opened the round stops here.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && onTap_)
      onTap_();
    else
      QorCard::keyPressEvent(event);
  }

 private:
  std::function<void()> onTap_;
};

}  // namespace

// Counts the members whose effective answer is known. With six members and two unknown it gives 4,
// shown as "4 / 6 answered"; a round without availability gives 0.
int zrlAnswered(const ZrlRound& round) {
  if (!round.availability) return 0;
  int n = 0;
  for (const ZrlMember& m : round.availability->members)
    if (m.effective != StageAvailability::unknown) ++n;
  return n;
}

ZrlAnsweredCount::ZrlAnsweredCount(const ZrlRound& round, std::optional<int> from, QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("zrl-answered-") + round.eventId);
  const QorTextStyle style = QorType::captionStyle(QorColors::textSecondary(), 700);
  QorCountUpOptions options;
  options.style = style;
  // The number shown before the rebuild, or nothing for a round that had no count yet.
  options.from = from;
  options.textKey = QStringLiteral("zrl-answered-n-") + round.eventId;
  number_ = new QorCountUp(zrlAnswered(round), options);
  const qsizetype members = round.availability ? round.availability->members.size() : 0;
  auto* rest = new QorTextLine(QStringLiteral(" / ") + QString::number(members) + QStringLiteral(" answered"));
  rest->setObjectName(QStringLiteral("zrl-answered-total-") + round.eventId);
  rest->setTextFont(style.font);
  rest->setColor(&QorColors::textSecondary);
  Row{number_, rest, Stretch{}}.into(this);
}

// Without an api the shared instance is used. A passed one is held as a bare pointer, so it must
// outlive the section and its running loads. The first rebuild finds no board and leaves the
// section empty until the load answers.
ZrlDeskSection::ZrlDeskSection(QString teamId, ZrlApi* api, QWidget* parent)
    : QWidget(parent), teamId_(std::move(teamId)), api_(api ? api : &ZrlApi::instance()) {
  setObjectName(QStringLiteral("zrl-desk-host"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  rebuild();
  load();
}

void ZrlDeskSection::load() {
  // Each load carries its own number. If load 2 starts while load 1 still waits, load 1 finds the
  // counter at 2 when it resumes and drops its board.
  startDetached(runLoad(QPointer<ZrlDeskSection>(this), ++loads_));
}

// Static, with a guarded pointer, since the section may be deleted during the wait. The pointer is
// checked before any member is read after it.
QCoro::Task<> ZrlDeskSection::runLoad(QPointer<ZrlDeskSection> self, quint64 load) {
  ZrlApi* api = self->api_;
  try {
    ZrlBoard board = co_await api->board(std::nullopt, 6);
    if (!self || self->loads_ != load) co_return;  // a newer load is on its way
    self->board_ = std::move(board);
    self->rebuild();
  } catch (const std::exception& e) {
    // The desk has no error view here: the section keeps what it had.
    log(u"ZrlDeskSection", errorText(e));
  }
}

// Throws away the old content and builds it anew from the board. An early return leaves the
// section empty and keeps the remembered counts for the next rebuild.
void ZrlDeskSection::rebuild() {
  using namespace ui;
  if (content_) {
    layout()->removeWidget(content_);
    // Hidden at once because deleteLater only takes effect back in the event loop, and a tile in
    // the old content may be what led to this call.
    content_->hide();
    content_->deleteLater();
    content_ = nullptr;
  }
  // The board is requested without naming this team, so it can belong to another one; then nothing
  // is shown.
  if (!board_ || board_->teamId != teamId_) return;
  const bool manage = board_->caps.manage;
  // Without rounds, only someone who may manage still gets the section, with the empty line and
  // the add button.
  if (board_->rounds.isEmpty() && !manage) return;

  content_ = new QWidget;
  content_->setObjectName(QStringLiteral("zrl-desk"));
  QFont captionFont = QorType::font(12, 800);
  captionFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  std::vector<Item> items{qorParagraph(QStringLiteral("ZRL ROUNDS"), captionFont, &QorColors::textSecondary,
                                       QStringLiteral("zrl-desk-caption"))};
  if (board_->rounds.isEmpty())
    items.emplace_back(qorParagraph(QStringLiteral("No ZRL round planned."), QorType::font(13), &QorColors::textMuted,
                                    QStringLiteral("zrl-desk-empty")));
  // Filled beside the old map, not into it, because tile() still reads the previous counts from
  // shownAnswered_. Swapping after the loop also forgets rounds that have left the board. If 3 had
  // answered and the new board says 5, the tile counts from 3 to 5 and 5 is kept for next time.
  QHash<QString, int> shown;
  for (const ZrlRound& r : board_->rounds) {
    items.emplace_back(tile(r));
    shown.insert(r.eventId, zrlAnswered(r));
  }
  shownAnswered_ = std::move(shown);
  if (manage) {
    QPushButton* add = qorButton(QStringLiteral("Add ZRL round"), QStringLiteral("zrl-desk-add"), QorButtonKind::text,
                                 QorButtonTone::accent, kAdd);
    QPointer<ZrlDeskSection> self(this);
    // The class name is needed here, as the local button is also called add and hides the
    // function.
    connect(add, &QPushButton::clicked, this, [self] { startDetached(ZrlDeskSection::add(self)); });
    items.emplace_back(align(add, Qt::AlignLeft));
  }
  Column{gap(QorSpace::s8), std::move(items)}.into(content_);
  layout()->addWidget(content_);
  content_->show();
}

// Builds the tile from the round as it stands; a rebuild makes new tiles instead of updating
// these. The label serves as both the visible title and the accessible name.
QWidget* ZrlDeskSection::tile(const ZrlRound& round) {
  using namespace ui;
  auto* content = new QWidget;
  auto* trophy = new QorIconGlyph(kTrophy, 20, QorColors::primary());
  QString label = round.roundLabel();
  if (round.startsAtLeague && !round.startsAtLeague->isEmpty()) label += QStringLiteral(" · ") + *round.startsAtLeague;
  auto* title = qorParagraph(label, QorType::font(14, 700), &QorColors::textPrimary,
                             QStringLiteral("zrl-desk-title-") + round.eventId);
  auto* state = round.published
                    ? qorParagraph(QStringLiteral("Published"), QorType::font(12, 700), &QorColors::success,
                                   QStringLiteral("zrl-desk-state-") + round.eventId)
                    : qorParagraph(QStringLiteral("Draft"), QorType::font(12, 700), [] { return QorColors::legible(QorColors::warning()); },
                                   QStringLiteral("zrl-desk-state-") + round.eventId);
  state->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  std::vector<Item> rows{Row{gap(QorSpace::s8), trophy, grow(title), state},
                         qorParagraph(round.confirmedLine(), QorType::font(13), &QorColors::textSecondary,
                                      QStringLiteral("zrl-desk-confirmed-") + round.eventId)};
  // Left out for a round without members, which would read "0 / 0 answered". contains() tells a
  // remembered 0 from a round not seen before, since value() gives 0 for both.
  if (round.availability && !round.availability->members.isEmpty())
    rows.emplace_back(new ZrlAnsweredCount(round, shownAnswered_.contains(round.eventId)
                                                      ? std::optional<int>(shownAnswered_.value(round.eventId))
                                                      : std::nullopt));
  if (const std::optional<QString> missing = round.notAnsweredLine())
    rows.emplace_back(qorParagraph(*missing, QorType::font(12), &QorColors::textMuted,
                                   QStringLiteral("zrl-desk-missing-") + round.eventId));
  Column{gap(QorSpace::s4), std::move(rows)}.into(content);
  QPointer<ZrlDeskSection> self(this);
  // The id is copied into the callback because the round belongs to the board, which a later load
  // replaces while the tile may still exist.
  auto* card = new DeskTile(content, [self, id = round.eventId] { startDetached(openRound(self, id)); });
  card->setObjectName(QStringLiteral("zrl-desk-") + round.eventId);
  card->setAccessibleName(label);
  return card;
}

// A section that is gone or has no router above it ends this without opening anything.
QCoro::Task<> ZrlDeskSection::openRound(QPointer<ZrlDeskSection> self, QString eventId) {
  routing::Router* router = self ? routing::Router::of(self) : nullptr;
  if (!router) co_return;
  // The id comes from the backend: it is one encoded path segment.
  co_await router->push(QStringLiteral("/zrl/") + routing::RouteLocation::encodePathSegment(eventId));
  // Loads again once the push has finished, so changes made on the round's page reach the tile.
  // The section may have been deleted while that page was open.
  if (self) self->load();
}

// The form is given the current board, so nothing opens before the first load has answered.
QCoro::Task<> ZrlDeskSection::add(QPointer<ZrlDeskSection> self) {
  if (!self || !self->board_) co_return;
  auto form = showZrlRoundForm(self, self->board_);
  const std::optional<QString> saved = co_await std::move(form);
  // No value from the form means nothing was saved, and the board is left as it is.
  if (saved && self) self->load();
}

void installZrlDeskSection(FeatureRegistry&) {
  // The section is made without a parent, so whoever calls the factory has to place it in a widget
  // or delete it.
  setZrlDeskSectionFactory([](const QString& teamId) -> QWidget* { return new ZrlDeskSection(teamId); });
}

}  // namespace qor
