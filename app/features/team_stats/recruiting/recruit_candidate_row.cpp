/*
 * Builds the row of one candidate and passes its clicks on to the RecruitingBody. The constructor
 * picks the actions from the candidate's pool, the watchlist flag and the rules, then puts them in
 * a box whose direction depends on the window class. A click hands the stored candidate to the
 * body, and the body's busyChanged signal comes back through refreshBusy() to switch the buttons.
 * The body is held by a QPointer, so the row can outlast it.
 */
#include "app/features/team_stats/recruiting/recruit_candidate_row.h"

#include "app/core/theme/qor_button_style.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/people/avatar_circle.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_button.h"
#include "app/features/team_stats/recruiting/recruiting_body.h"
#include "app/features/team_stats/recruiting/recruiting_texts.h"
#include "app/features/team_stats/strengths/window_class_box.h"
#include "app/features/team_stats/views/ta_kit.h"
#include "app/features/team_stats/views/ta_text.h"
#include "lib/ui/layout/layout_builder.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace qor {

namespace {

constexpr int kAvatar = 40;
constexpr char16_t kBookmarkAdd = 0xe598;  // bookmark_add
constexpr char16_t kBookmark = 0xe866;     // bookmark (filled)
constexpr char16_t kMail = 0xe0e1;         // mail_outline
constexpr char16_t kSwap = 0xe8d4;         // swap_horiz
constexpr char16_t kHandshake = 0xebcb;    // handshake

// The button shows an icon and no text, so the tip also serves as its name for screen readers.
QPushButton* iconButton(char16_t icon, const QString& tip, const QString& key) {
  QPushButton* b = qorButton(QString(), key, QorButtonKind::outlined, QorButtonTone::accent, icon, QorSize::iconMd);
  setPlainToolTip(b, tip);
  b->setAccessibleName(tip);
  return b;
}

}  // namespace

RecruitCandidateRow::RecruitCandidateRow(RecruitingBody* body, RecruitCandidate candidate, RecruitRowRules rules,
                                         QWidget* parent)
    : QWidget(parent), body_(body), candidate_(std::move(candidate)) {
  using namespace ui;
  // Refers to the member, because the constructor's parameter has already been moved from.
  const RecruitCandidate& c = candidate_;
  setObjectName(QStringLiteral("recruit-candidate-") + c.riderId);

  auto* avatar = new AvatarCircle(QString(), c.name, c.riderId, kAvatar);
  QWidget* name = taPersonName(c.riderId, c.name, QorType::bodyStyle(std::nullopt, 700));
  const QString factsText = recruitFactsLine(c);
  // No facts means no label; the when() in the column below leaves the null widget out.
  QWidget* facts = factsText.isEmpty() ? nullptr : taSmall(factsText, {}, std::nullopt, QStringLiteral("recruit-facts"));
  auto* pool = new TaPill(recruitPoolLabel(c.pool), TaPill::ColorSource(&QorColors::primary));
  pool->setObjectName(QStringLiteral("recruit-pool"));

  QPointer<RecruitingBody> host(body);
  std::vector<Item> actions;
  const bool club = c.pool == u"club";
  // For a rider of the club shortlist_ stays null, which is why refreshBusy() tests it before use.
  if (!club) {
    if (c.onWatchlist) {
      shortlist_ = iconButton(kBookmark, QStringLiteral("On your watchlist"), QStringLiteral("recruit-shortlist-") + c.riderId);
      // This button gets no click handler, and refreshBusy() passes over watched candidates so
      // that it is not enabled again.
      shortlist_->setEnabled(false);
    } else {
      shortlist_ = iconButton(kBookmarkAdd, QStringLiteral("Shortlist"), QStringLiteral("recruit-shortlist-") + c.riderId);
      connect(shortlist_, &QPushButton::clicked, this, [this] {
        // body_ turns null when the body is destroyed, and a click then does nothing.
        if (body_) body_->shortlist(candidate_);
      });
    }
    actions.push_back(shortlist_);
  }
  // A conversation opens on the mail page; without that page there is nothing to open.
  mail_ = iconButton(kMail, QStringLiteral("Mail"), QStringLiteral("recruit-mail-") + c.riderId);
  connect(mail_, &QPushButton::clicked, this, [this] {
    if (body_) body_->mail(candidate_);
  });
  actions.push_back(mail_);
  // The pool decides which rule applies: a club rider with only canOffer set gets neither action,
  // and so does an outside rider with only canPropose set.
  if (club && rules.canPropose) {
    actions.push_back(new TaAction(QStringLiteral("Propose a move"), kSwap,
                                   [this] {
                                     if (body_) body_->proposeMove(candidate_);
                                   },
                                   false, QStringLiteral("recruit-move-") + c.riderId));
  } else if (!club && rules.canOffer) {
    actions.push_back(new TaAction(QStringLiteral("Offer"), kHandshake,
                                   [this] {
                                     if (body_) body_->offer(candidate_);
                                   },
                                   false, QStringLiteral("recruit-offer-") + c.riderId));
  }

  QWidget* info = Column{gap(QorSpace::s4), align(name, Qt::AlignLeft), when(facts != nullptr, facts),
                         align(pool, Qt::AlignLeft)}
                      .widget(nullptr);
  QWidget* buttons = Wrap{gap(QorSpace::s8, QorSpace::s8), actions}.widget(nullptr);
  buttons->setObjectName(QStringLiteral("recruit-actions"));
  // Beside the facts where the window is wide, under them elsewhere.
  auto* box = new WindowClassBox(info, buttons, QorSpace::s8, [](QBoxLayout* layout, WindowClass windowClass) {
    // Both arrangements set direction, stretch and alignment in full, so nothing of the other one
    // remains when the same layout is arranged again.
    const bool wide = windowClass == WindowClass::expanded;
    layout->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Side by side, the facts take the spare width and push the buttons to the right edge;
    // stacked, neither part stretches.
    layout->setStretch(0, wide ? 1 : 0);
    layout->setStretch(1, 0);
    layout->setAlignment(layout->itemAt(0)->widget(), Qt::AlignTop);
    layout->setAlignment(layout->itemAt(1)->widget(), wide ? Qt::AlignTop | Qt::AlignRight : Qt::AlignLeft);
  });
  Row{padding(0, QorSpace::s12, 0, 0), gap(QorSpace::s12), align(avatar, Qt::AlignTop), grow(box)}.into(this);

  if (body) connect(body, &RecruitingBody::busyChanged, this, [this] { refreshBusy(); });
  // Needed once at the start, since the body may already be busy with this rider when the row is
  // made and no signal would follow until the next change.
  refreshBusy();
}

void RecruitCandidateRow::refreshBusy() {
  if (!body_) return;
  // The busy state is asked for by rider id, so shortlisting one rider leaves the buttons of the
  // others usable.
  if (shortlist_ && !candidate_.onWatchlist) shortlist_->setEnabled(!body_->isShortlisting(candidate_.riderId));
  if (mail_) mail_->setEnabled(!body_->isMailing(candidate_.riderId));
}

void RecruitCandidateRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Painted on the row itself, beneath its child widgets, one pixel high over the current width.
  p.fillRect(QRect(0, 0, width(), 1), QorColors::borderSubtle());
}

}  // namespace qor
