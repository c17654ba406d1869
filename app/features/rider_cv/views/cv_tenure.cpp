/*
 * Builds three collapsible sections of a rider's CV: the length of membership, the team
 * anniversaries and a notice about achievements still to come. Each public function works out its
 * title and summary line straight away and hands the content to rememberedSection as a function
 * that builds it. Those functions hold their data by value, so they do not depend on the RiderCv
 * or timeline passed in. The membership body puts a month count, a row of faint pieces and a bar
 * towards 24 months under one another; the pieces look the same whatever the count is.
 */
#include "app/features/rider_cv/views/cv_tenure.h"

#include "app/core/honours/trophy_art.h"
#include "app/core/team_identity/team_identity.h"
#include "app/core/team_identity/widgets/team_badge.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_palette.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/motion/qor_pop_in.h"
#include "app/core/widgets/qor_icon_glyph.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/rider_cv/models/cv_parts.h"
#include "app/features/rider_cv/models/cv_texts.h"
#include "app/features/rider_cv/views/cv_kit.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/animated_value.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace qor {

namespace {

// A remembered section of the head column, closed until opened.
QWidget* rememberedSection(const QString& title, const QString& summary, char16_t icon, const QString& memoryId,
                           const QString& key, std::function<QWidget*()> body) {
  // The two ids serve different ends: memoryId is what the section is remembered under, while key
  // becomes the object name by which the widget can be found. Changing one does not change the
  // other.
  QorCollapsibleOptions o;
  o.title = title;
  o.subtitle = summary;
  o.leadingIcon = icon;
  o.body = std::move(body);
  o.initiallyOpen = false;
  o.memoryId = memoryId;
  o.card = true;
  auto* section = new QorCollapsibleSection(std::move(o));
  section->setObjectName(key);
  return section;
}

// A piece of the membership run, drawn faint: not counted yet.
class CvTenurePiece : public QWidget {
 public:
  explicit CvTenurePiece(Trophy trophy) : trophy_(std::move(trophy)) { setFixedSize(44, 52); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before the art is painted, because a painter's opacity only affects what is drawn after
    // it.
    p.setOpacity(0.32);
    paintTrophyArt(p, QRectF(rect()), trophy_, QorColors::surfaceLight());
  }

 private:
  Trophy trophy_;
};

// The run's bar: the fill over `fraction` of an 8 px track, growing from
// the left over 600 ms when first shown (at once with motion reduced).
class CvTenureBar : public QWidget {
 public:
  // The clamp keeps the fill inside its track: 30 of 24 months gives 1.25 and is held at 1.0, and
  // a negative count gives 0.0. The height is fixed at 8 px and the width takes what the layout
  // offers.
  explicit CvTenureBar(double fraction) : fraction_(std::clamp(fraction, 0.0, 1.0)) {
    setFixedHeight(8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  double fraction() const { return fraction_; }

 protected:
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    // fill_ starts at 0.0, so giving it the target here makes the bar grow when it comes into view
    // and not while the panel is being built. grown_ lets this happen once; a later hide and show
    // does not start the growth again.
    if (!grown_) fill_.setTarget(fraction_, std::chrono::milliseconds(600));
    grown_ = true;
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(qorWithOpacity(QorColors::overlay(), 0.08));
    p.drawRoundedRect(QRectF(rect()), 4, 4);
    const double shown = fill_.value();
    // Nothing is filled at zero, so the bare track stays visible before the growth begins and for
    // a rider with 0 months.
    if (shown <= 0) return;
    p.setBrush(QorColors::accent());
    // The width follows the animated value, not fraction_: on a track 200 px wide, 18 of 24 months
    // ends at 0.75, which is 150 px. Each step of the value calls update() and so comes back here.
    p.drawRoundedRect(QRectF(0, 0, width() * shown, height()), 4, 4);
  }

 private:
  double fraction_;
  bool grown_ = false;
  // Declared with `this` and a repaint callback, so a change of the value redraws the bar without
  // any other wiring.
  AnimatedValue<double> fill_{this, 0.0, [this] { update(); }};
};

// What sets one piece apart from the next: the caption under it, and the form and placing that go
// into its Trophy.
struct PieceSpec {
  const char* label;
  const char* form;
  int placing;
};
// Ordered from the shortest membership to the longest. The position matters: it becomes the number
// in the trophy id and in the object name "cv-piece-N". The loop in memberBody runs over exactly
// five entries, so adding or removing one here needs the same change there.
constexpr PieceSpec kPieces[] = {{"1 season", "medal", 3},
                                 {"3 seasons", "medal", 2},
                                 {"1 year", "medal", 1},
                                 {"2 years", "shield", 1},
                                 {"3 years", "cup", 1}};

// Builds the content from top to bottom as a list of layout items and turns it into one column at
// the end. An empty `months` means the start of membership is unknown, which is different from 0:
// unknown shows an explaining sentence and no bar, while 0 shows the number 0 and an empty bar.
QWidget* memberBody(std::optional<int> months) {
  using namespace ui;
  std::vector<Item> items;
  if (!months) {
    items.push_back(Item(cvFlow(QStringLiteral("Membership counts from the first team joined."),
                                QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("cv-tenure-none"))));
  } else {
    QorTextStyle number = QorType::displayStyle();
    number.lineHeight = 1.0;
    auto* big = qorPlainLabel(QString::number(*months), number, QStringLiteral("cv-tenure-months"));
    // Only exactly 1 takes the singular, so 0 reads "0 months since joining a team".
    auto* words = qorPlainLabel(*months == 1 ? QStringLiteral("month since joining a team")
                                             : QStringLiteral("months since joining a team"),
                                QorType::bodyStyle(std::nullopt, 700), QStringLiteral("cv-tenure-months-label"));
    items.push_back(Item(Row{gap(8), align(big, Qt::AlignBottom), align(words, Qt::AlignBottom), Stretch{}}));
  }
  items.push_back(Item(Space{8}));
  items.push_back(Item(cvFlow(QStringLiteral("Seasons ridden (League or ZRL, ~3 months each) are counted in a later update."),
                              QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("cv-tenure-seasons-note"))));
  items.push_back(Item(Space{16}));
  std::vector<Item> pieces;
  for (int i = 0; i < 5; ++i) {
    Trophy t;
    // The Trophy is made up here for drawing only, from the entry in kPieces; nothing in it
    // depends on the rider's months.
    t.id = QStringLiteral("tenure-%1").arg(i);
    t.title = QString::fromLatin1(kPieces[i].label);
    t.category = QStringLiteral("league");
    t.form = QString::fromLatin1(kPieces[i].form);
    t.placement = kPieces[i].placing;
    auto* art = new CvTenurePiece(t);
    auto* label = qorPlainLabel(t.title, QorTextStyle{QorType::font(14, 700), QorColors::textSecondary(), {}});
    label->setAlignment(Qt::AlignHCenter);
    QWidget* piece = Column{gap(4), align(art, Qt::AlignHCenter), label}.widget();
    // The fading is visible only to the eye, so the accessible name says in words that the piece
    // is not counted.
    piece->setAccessibleName(t.title + QStringLiteral(": not counted yet"));
    auto* pop = new QorPopIn(i, std::chrono::milliseconds(150), piece);
    pop->setObjectName(QStringLiteral("cv-piece-%1").arg(i));
    // Ignoring the width hint, together with the equal grow factor below, gives the five pieces
    // equal shares of the row. With their own hints, a longer caption such as "3 seasons" would
    // claim more room than "1 year".
    pop->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    pieces.push_back(grow(align(pop, Qt::AlignTop), 1));
  }
  items.push_back(Item(Row{gap(4), std::move(pieces)}));
  items.push_back(Item(Space{8}));
  items.push_back(Item(cvFlow(QStringLiteral("Not counted yet: the pieces light up when Qorvane Dizuro starts counting membership."),
                              QorType::bodyStyle(QorColors::textMuted()), QStringLiteral("cv-tenure-not-counted"))));
  items.push_back(Item(Space{16}));

  std::vector<Item> next;
  next.push_back(Item(Row{gap(8), new QorIconGlyph(cvicon::checkroom, 18, QorColors::accent()),
                          grow(cvFlow(QStringLiteral("Next: 2 years · the Veteran trim"), QorType::bodyStyle(std::nullopt, 700),
                                      QStringLiteral("cv-tenure-next-title")))}));
  // Starts empty so that the sentence about breaks can stand alone when the months are unknown,
  // and follows the progress text when they are known.
  QString line;
  if (months) {
    // The divisor is 24 because the next goal is 2 years; the same 24 appears in the clamp and the
    // text below, so the three must change together.
    auto* bar = new CvTenureBar(double(*months) / 24.0);
    bar->setObjectName(QStringLiteral("cv-tenure-bar"));
    next.push_back(Item(Space{8}));
    next.push_back(Item(bar));
    // Clamped like the bar, so 30 months reads "24 of 24 months" and agrees with a full fill. The
    // large number at the top stays unclamped and shows 30.
    line = QString::number(std::clamp(*months, 0, 24)) + QStringLiteral(" of 24 months since joining · ");
  }
  line += QStringLiteral("a break of up to one season keeps the run");
  next.push_back(Item(Space{4}));
  next.push_back(Item(cvFlow(line, QorType::captionStyle(QorColors::textSecondary()), QStringLiteral("cv-tenure-next"))));
  CvPanel::Look look{[] { return qorWithOpacity(QorColors::overlay(), 0.05); }, {}, {}, 8, 0};
  items.push_back(Item(new CvPanel(look, Column{std::move(next)}.widget(), QMargins(8, 8, 8, 8))));

  QWidget* body = Column{std::move(items)}.widget();
  body->setObjectName(QStringLiteral("cv-tenure"));
  return body;
}

// Lays out one anniversary as badge, team with years, and month. The name takes the spare width,
// which pushes the month to the right edge.
QWidget* anniversaryRow(const CvAnniversary& a) {
  using namespace ui;
  auto* badge = new TeamBadge(cvTeamIdentity(a.team), TeamBadgeSize::s);
  QWidget* name = cvText(a.team.name + QStringLiteral(" · ") + cvYearsText(a.years),
                         QorTextStyle{QorType::font(14, 600), QorColors::textPrimary(), {}}, {}, 2);
  // An anniversary not yet reached is marked twice, by the "next · " prefix and by the muted
  // colour, so the difference does not rest on colour alone.
  const QString month = a.reached ? cvMonth(a.date) : QStringLiteral("next · ") + cvMonth(a.date);
  auto* when = qorPlainLabel(month, QorType::captionStyle(a.reached ? QorColors::success() : QorColors::textMuted()),
                             QStringLiteral("cv-anniversary-month"));
  return Row{padding(0, 4, 0, 4), gap(8), badge, grow(name), when}.widget();
}

}  // namespace

// Title, summary and body all follow from whether riderSince is set. `now` is passed in, so the
// count depends on the caller's time and not on a clock read here.
QWidget* cvMemberSinceSection(const RiderCv& cv, const QDateTime& now) {
  const std::optional<QDateTime> since = cv.profile.riderSince;
  // Months are present exactly when `since` is, which lets the summary and memberBody test
  // `months` alone.
  const std::optional<int> months = since ? std::optional<int>(cvMonthsBetween(*since, now)) : std::nullopt;
  const QString title = since ? QStringLiteral("Member since ") + cvMonth(*since) : QStringLiteral("Member since");
  const QString summary = months ? cvMonthsText(*months) + QStringLiteral(" since joining · the Veteran trim at 2 years")
                                 : QStringLiteral("Counts from the first team joined");
  return rememberedSection(title, summary, cvicon::history, QStringLiteral("cv.tenure"), QStringLiteral("cv-sec-tenure"),
                           [months] { return memberBody(months); });
}

// The summary names one anniversary, so the closed section already tells something; the body lists
// them all in the order cvAnniversaries gives.
QWidget* cvAnniversariesSection(const QList<CvStint>& timeline, const QDateTime& now) {
  const QList<CvAnniversary> list = cvAnniversaries(timeline, now);
  QString summary = QStringLiteral("None yet");
  if (!list.isEmpty()) {
    // Picks the first reached entry in list order, and the first entry of all when none is
    // reached. With an unreached entry before a reached one, the second is shown.
    const auto reached = std::find_if(list.begin(), list.end(), [](const CvAnniversary& a) { return a.reached; });
    const CvAnniversary& shown = reached != list.end() ? *reached : list.first();
    summary = shown.team.name + QStringLiteral(" · ") + cvYearsText(shown.years) + QStringLiteral(" in ") + cvMonth(shown.date);
  }
  return rememberedSection(QStringLiteral("Team anniversaries"), summary, cvicon::celebration,
                           QStringLiteral("cv.anniversaries"), QStringLiteral("cv-sec-anniversaries"), [list]() -> QWidget* {
                             using namespace ui;
                             // The empty case needs its own sentence, since a column without rows
                             // would open to nothing.
                             if (list.isEmpty())
                               return cvFlow(QStringLiteral("An anniversary shows after a year with a team."),
                                             QorType::bodyStyle(QorColors::textSecondary()),
                                             QStringLiteral("cv-anniversaries-empty"));
                             QWidget* column = Column{each(list, [](const CvAnniversary& a) { return anniversaryRow(a); })}.widget();
                             column->setObjectName(QStringLiteral("cv-anniversaries"));
                             return column;
                           });
}

// Takes no rider data: title, summary and body are fixed texts, the same for everyone.
QWidget* cvAchievementsSection() {
  return rememberedSection(QStringLiteral("Achievements"), QStringLiteral("Coming in a later update"), cvicon::star,
                           QStringLiteral("cv.achievements"), QStringLiteral("cv-sec-achievements"), [] {
                             return cvFlow(QStringLiteral("Achievements arrive in a later update: badges for races ridden, "
                                                          "roles done and results, lit as they are earned, with how far "
                                                          "along each one is."),
                                           QorType::bodyStyle(QorColors::textSecondary()),
                                           QStringLiteral("cv-achievements-empty"));
                           });
}

}  // namespace qor
