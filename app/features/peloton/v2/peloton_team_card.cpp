/*
 * Builds a team card that turns between a live front and a live back. Pointer moves and the flip
 * control both end in turnTo, which makes the back if needed, takes a picture of each face and
 * starts flip_. While flip_ runs, onFlipFrame hides the live faces and paintEvent draws the
 * matching picture in perspective; at rest the pictures are dropped and one live face shows. The
 * back fills its staff area from the lookup and rebuilds just that area when the lookup reports a
 * change. The fabric strip depends on a painter kept in one shared slot.
 */
#include "app/features/peloton/v2/peloton_team_card.h"

#include "app/core/backend/supabase_service.h"
#include "app/core/team_card/team_card.h"
#include "app/core/theme/qor_card_decoration.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_type.h"
#include "app/core/utils/divisions.h"
#include "app/core/widgets/adaptive/window_class.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/plain_tool_tip.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/peloton/services/team_staff_lookup.h"
#include "app/features/peloton/v2/peloton_team_card_pieces.h"
#include "app/features/peloton/v2/peloton_teams_directory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMatrix4x4>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace qor {

namespace {

constexpr char16_t kBadgeIcon = 0xea67;  // badge

struct SocialLook {
  const char* label;
  const char* prefix;
  char16_t icon;
};

// The prefix goes before the handle in the icon's tooltip: on Instagram, a handle "velo" reads
// "Instagram: @velo". Both texts are narrow strings with a non-ASCII sign among them, so they have
// to be read as UTF-8.
SocialLook socialLook(CardSocialPlatform platform) {
  switch (platform) {
    case CardSocialPlatform::twitter: return {"X / Twitter", "@", 0xe5cd};
    case CardSocialPlatform::instagram: return {"Instagram", "@", 0xe412};
    case CardSocialPlatform::youtube: return {"YouTube", "\u25B6", 0xe039};
    case CardSocialPlatform::zwift: return {"Zwift", "/", 0xe153};
    case CardSocialPlatform::tiktok: return {"TikTok", "@", 0xe405};
    case CardSocialPlatform::facebook: return {"Facebook", "/", 0xe7ef};
    case CardSocialPlatform::website: return {"Website", "/", 0xe80b};
  }
  // Reached just for a value outside the enumerators: it gets no label or prefix and shares the
  // website's icon.
  return {"", "", 0xe80b};
}

// A plain QWidget paints its palette's Window colour when autoFillBackground is set, so the line
// needs both that flag and the palette. The alpha is multiplied, not replaced, which keeps any
// transparency the theme colour already has.
QWidget* divider(QWidget* parent) {
  auto* line = new QWidget(parent);
  line->setObjectName(QStringLiteral("team-card-staff-divider"));
  line->setFixedHeight(1);
  line->setAutoFillBackground(true);
  QColor c = QorColors::borderSubtle();
  c.setAlphaF(c.alphaF() * 0.6);
  QPalette pal = line->palette();
  pal.setColor(QPalette::Window, c);
  line->setPalette(pal);
  return line;
}

// Without a contact the row gets the fallback role, "Not assigned", no mail and no rider id, so it
// cannot be tapped. While loading, the name is "Loading…" whatever the contact holds. The viewer's
// id goes along so that the row offers no message to oneself.
StaffContactRow* contactRow(const std::optional<TeamStaffContact>& contact, const QString& emptyRole, bool loading,
                            QWidget* parent) {
  const QString role = contact ? contact->label() : emptyRole;
  const QString name = loading ? QStringLiteral("Loading…") : (contact ? contact->displayName : QStringLiteral("Not assigned"));
  std::optional<QString> viewer;
  if (const auto user = SupabaseService::currentUser()) viewer = user->id;
  return new StaffContactRow(role, name, contact ? contact->email : QString(), contact ? contact->riderId : std::nullopt,
                             viewer, parent);
}

// Empties a layout with the rows nested in it; the widgets go at once from
// view and are deleted later (a tap inside one may be what rebuilds).
void clearLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    } else if (QLayout* inner = item->layout()) {
      clearLayout(inner);
    }
    // takeAt hands over the item, so it must be deleted here. For a nested layout the item is the
    // layout itself, which is why it is emptied first; a spacer or stretch is neither widget nor
    // layout and just goes.
    delete item;
  }
}

// The one slot for the painter, made on first use and empty until setTeamCardFabricPainter fills
// it. It is returned by reference so that the setter can replace it.
TeamCardFabricPainter& fabricPainter() {
  static TeamCardFabricPainter painter;
  return painter;
}

// The 12 px strip of kit fabric across the top of the front, its top
// corners rounded like the card's.
class FabricStrip : public QWidget {
 public:
  // The strip lies over the front, so it lets mouse events through to what is below it.
  FabricStrip(TeamIdentity identity, QWidget* parent) : QWidget(parent), identity_(std::move(identity)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(12);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const TeamCardFabricPainter& paint = fabricPainter();
    // The slot is read on each paint, so a strip that outlives its painter draws nothing instead
    // of calling an empty function.
    if (!paint) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    const QRectF box(rect());
    // The path is 12 px taller than the box: a 12 px strip gets a 24 px path, whose lower
    // roundings fall between y 12 and 24, outside the widget.
    clip.addRoundedRect(box.adjusted(0, 0, 0, 12), 12, 12);  // only the top corners show
    p.setClipPath(clip);
    paint(p, box, identity_);
  }

 private:
  TeamIdentity identity_;
};

}  // namespace

// Cards look for a painter in their constructor and in setTeam, through rebuildFabric. Installing
// one does not reach cards that already exist, so it belongs before the first card is built.
void setTeamCardFabricPainter(TeamCardFabricPainter painter) {
  fabricPainter() = std::move(painter);
}

bool hasTeamCardFabricPainter() {
  return bool(fabricPainter());
}

// Works on its own copy. The card keeps the entry as it was given in team_, so the equality test
// in setTeam compares entries without the filled-in stars.
PelotonTeamEntry pelotonCardEntry(PelotonTeamEntry team) {
  team.stars = teamRatingStars(team);
  return team;
}

// ---------------------------------------------------------------------------

PelotonTeamCardBack::PelotonTeamCardBack(PelotonTeamEntry team, TeamStaffLookup& staff, bool compact, QWidget* parent)
    : QWidget(parent), team_(std::move(team)), staff_(staff), compact_(compact) {
  setObjectName(QStringLiteral("team-card-back-") + team_.id);
  layout_ = new QVBoxLayout(this);
  layout_->setSpacing(0);
  // The signal is not filtered by team, so an answer for another team rebuilds this staff area
  // too. The lookup is held by reference and must outlive the back.
  connect(&staff_.changes(), &Notifier::changed, this, [this] { rebuildStaff(); });
  rebuild();
}

void PelotonTeamCardBack::setTeam(PelotonTeamEntry team) {
  if (team == team_) return;
  team_ = std::move(team);
  setObjectName(QStringLiteral("team-card-back-") + team_.id);
  rebuild();
}

void PelotonTeamCardBack::setCompact(bool compact) {
  if (compact == compact_) return;
  compact_ = compact;
  // The compact margin of 48 px keeps the text clear of the card's flip button, which is 36 px
  // wide and sits 6 px from the right edge. Nothing else on the back depends on compact_, so no
  // rebuild is needed.
  layout_->setContentsMargins(14, 11, compact_ ? 48 : 12, 11);
}

// A tier wins over a stored division name, and a name made only of spaces counts as none and gives
// the dash.
QString PelotonTeamCardBack::divisionLine(const PelotonTeamEntry& team) {
  QString line;
  if (team.tier) line = qorDivisionName(*team.tier);
  else if (team.divisionName && !team.divisionName->trimmed().isEmpty()) line = *team.divisionName;
  else line = QStringLiteral("—");
  return line.toUpper();
}

void PelotonTeamCardBack::rebuild() {
  clearLayout(layout_);
  // clearLayout has just hidden the old staff area and marked it for deletion; with the pointer
  // cleared, rebuildStaff does not handle it a second time.
  staffArea_ = nullptr;
  layout_->setContentsMargins(14, 11, compact_ ? 48 : 12, 11);

  auto* head = new QHBoxLayout;
  head->setSpacing(6);
  QorTextStyle nameStyle{QorType::font(14, 800), QorColors::textPrimary(), std::nullopt};
  auto* name = qorPlainLabel(team_.name, nameStyle, QStringLiteral("team-card-back-name"));
  // With the Ignored policy the label's text no longer sets a minimum width, so a long name cannot
  // push the card wider.
  name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  head->addWidget(name, 1);
  const QString flag = languageFlag(team_.language);
  if (!flag.isEmpty()) head->addWidget(new CountryBadge(flag, this), 0, Qt::AlignVCenter);
  layout_->addLayout(head);
  layout_->addSpacing(1);

  QorTextStyle divisionStyle{QorType::font(12, 800), pelotonTierColor(team_.tier), std::nullopt};
  divisionStyle.font.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
  layout_->addWidget(qorPlainLabel(divisionLine(team_), divisionStyle, QStringLiteral("team-card-division")));
  layout_->addSpacing(8);
  rebuildStaff();
  update();
}

// Replaces the whole area below the division line and leaves the heading alone. Both rebuild and
// the lookup's signal come here, and the lookup is asked afresh each time, so the rows follow its
// latest state.
void PelotonTeamCardBack::rebuildStaff() {
  if (staffArea_) {
    layout_->removeWidget(staffArea_);
    staffArea_->hide();
    staffArea_->deleteLater();
  }
  staffArea_ = new QWidget(this);
  staffArea_->setObjectName(QStringLiteral("team-card-staff"));
  auto* column = new QVBoxLayout(staffArea_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addStretch();
  const TeamStaffInfo info = staff_.infoFor(team_.id);
  switch (info.state) {
    case TeamStaffState::failed:
      column->addWidget(new StaffNote(QStringLiteral("Could not load the staff."), staffArea_));
      column->addWidget(divider(staffArea_));
      break;
    case TeamStaffState::membersOnly: {
      auto* note = new StaffNote(QStringLiteral("Staff contacts are visible to team members"), staffArea_);
      note->setObjectName(QStringLiteral("team-card-staff-members-only"));
      column->addWidget(note);
      column->addWidget(divider(staffArea_));
      break;
    }
    case TeamStaffState::loading:
    case TeamStaffState::ready: {
      // Loading and ready build the same two rows and dividers, so an answer changes the texts
      // without changing the arrangement.
      const bool loading = info.state == TeamStaffState::loading;
      column->addWidget(contactRow(info.manager, QStringLiteral("Manager"), loading, staffArea_));
      column->addWidget(divider(staffArea_));
      column->addStretch();
      column->addWidget(contactRow(info.director, QStringLiteral("Directeur sportif"), loading, staffArea_));
      column->addWidget(divider(staffArea_));
      break;
    }
  }
  if (team_.identity && !team_.identity->socialLinks().isEmpty()) {
    column->addStretch();
    column->addSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    const QList<CardSocialLink>& links = team_.identity->socialLinks();
    // At most six icons: eight links show the first six, two links show both.
    for (qsizetype i = 0; i < std::min<qsizetype>(6, links.size()); ++i) {
      const SocialLook look = socialLook(links[i].platform());
      auto* icon = new QLabel(staffArea_);
      icon->setObjectName(QStringLiteral("team-card-social"));
      if (const std::optional<QFont> f = materialIconFont(14)) {
        icon->setFont(*f);
        icon->setText(QString(QChar(look.icon)));
      }
      QPalette pal = icon->palette();
      pal.setColor(QPalette::WindowText, QorColors::textSecondary());
      icon->setPalette(pal);
      setPlainToolTip(icon, QString::fromUtf8(look.label) + QStringLiteral(": ") + QString::fromUtf8(look.prefix) +
                                links[i].handle());
      row->addWidget(icon);
    }
    row->addStretch();
    column->addLayout(row);
    column->addSpacing(6);
    column->addWidget(divider(staffArea_));
  }
  column->addStretch();
  layout_->addWidget(staffArea_, 1);
}

// Paints the team colour at a fifth of its alpha into a gradient that ends in the plain surface,
// then a 4 px bar of the full colour at the left, then the border. A team without a readable kit
// colour gets the fallback of parseHex.
void PelotonTeamCardBack::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  CardDecoration deco = qorCardDecoration(true);
  const QColor c = parseHex(team_.kitColor);
  QColor from = c;
  from.setAlphaF(c.alphaF() * 0.2);
  QLinearGradient fill(box.topLeft(), box.bottomRight());
  fill.setColorAt(0, QorColors::laidOver(from, QorColors::isDark() ? QColor::fromRgba(0xFF161C24) : QorColors::surface()));
  fill.setColorAt(1, QorColors::isDark() ? QColor::fromRgba(0xFF161C24) : QorColors::surface());
  QPainterPath shape;
  shape.addRoundedRect(box, deco.radius, deco.radius);
  p.fillPath(shape, fill);
  p.save();
  p.setClipPath(shape);
  p.fillRect(QRectF(0, 0, 4, height()), c);
  // The clip keeps the bar inside the rounded corners, but it would also cut off the outer half of
  // the border's pen, so it is lifted before the border is drawn.
  p.restore();
  p.setPen(QPen(deco.borderColor, deco.borderWidth));
  p.drawPath(shape);
}

// ---------------------------------------------------------------------------

PelotonTeamCard::PelotonTeamCard(PelotonTeamEntry team, std::function<void()> onTap, TeamStaffLookup* staff,
                                 QWidget* parent)
    : QWidget(parent),
      team_(std::move(team)),
      onTap_(std::move(onTap)),
      staff_(staff ? staff : &TeamStaffLookup::instance()),
      flip_(this, 0.0, [this] { onFlipFrame(); }),
      scale_(this, 1.0, [this] { placeFaces(); }) {
  setObjectName(QStringLiteral("peloton-team-card-") + team_.id);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
  setAccessibleName(team_.name);
  front_ = new TeamCard(pelotonCardEntry(team_), team_.identity, false, std::nullopt, this);
  rebuildFabric();
  flipButton_ = new QToolButton(this);
  flipButton_->setObjectName(QStringLiteral("team-card-flip-") + team_.id);
  flipButton_->setAutoRaise(true);
  flipButton_->setFixedSize(36, 36);
  if (const std::optional<QFont> f = materialIconFont(18)) {
    flipButton_->setFont(*f);
    flipButton_->setText(QString(QChar(kBadgeIcon)));
  } else {
    flipButton_->setText(QStringLiteral("⟲"));
  }
  setPlainToolTip(flipButton_, QStringLiteral("Show the contacts"));
  flipButton_->hide();
  connect(flipButton_, &QToolButton::clicked, this, [this] { toggleFlipped(); });
  followWindowClass(this, [this] { updateCompact(); });
  // Both calls use flipButton_, and placeFaces also the front and the strip, so they come after
  // these are made.
  updateCompact();
  placeFaces();
}

PelotonTeamCard::~PelotonTeamCard() = default;

void PelotonTeamCard::setTeam(PelotonTeamEntry team) {
  if (team == team_) return;
  // Has to be read before team_ is replaced on the next line.
  const bool sameTeam = team.id == team_.id;
  team_ = std::move(team);
  setObjectName(QStringLiteral("peloton-team-card-") + team_.id);
  setAccessibleName(team_.name);
  flipButton_->setObjectName(QStringLiteral("team-card-flip-") + team_.id);
  auto* front = new TeamCard(pelotonCardEntry(team_), team_.identity, hovered_, std::nullopt, this);
  // The front is rebuilt whole for a changed entry, while an existing back is updated in place.
  delete front_;
  front_ = front;
  rebuildFabric();
  if (back_) back_->setTeam(team_);
  if (!sameTeam) {
    // Another team in this place starts on its front.
    hovered_ = false;
    flipped_ = false;
    flip_.jumpTo(0.0);
    scale_.jumpTo(1.0);
  }
  // Widgets added to a visible parent start hidden; this gives the new front and strip their place
  // and, through onFlipFrame, shows them if the front is due. They also stack above older
  // siblings, hence the raise of the button after it.
  placeFaces();
  flipButton_->raise();
}

// Pinning a card that the pointer already turned changes nothing on view, as turnTo finds its
// target set. Releasing turns to the front even while the pointer still rests on the card.
void PelotonTeamCard::toggleFlipped() {
  flipped_ = !flipped_;
  setPlainToolTip(flipButton_, flipped_ ? QStringLiteral("Show the team") : QStringLiteral("Show the contacts"));
  turnTo(flipped_);
}

void PelotonTeamCard::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  requestHover(true);
}

void PelotonTeamCard::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  requestHover(false);
}

void PelotonTeamCard::requestHover(bool hovered) {
  if (hovered == hovered_) return;
  // Settled on the next turn of the event loop, so a pointer that crosses
  // the card's children (enter, leave, enter) turns it once.
  QMetaObject::invokeMethod(
      this,
      [this, hovered] {
        // Several requests for the same state may be queued before the first one runs; the later
        // ones stop here.
        if (hovered_ == hovered) return;
        hovered_ = hovered;
        front_->setHovered(hovered);
        scale_.setTarget(hovered ? 1.01 : 1.0, kHoverScaleDuration);
        // A pinned card keeps its back when the pointer leaves: hovered is false, but flipped_
        // still asks for the back.
        turnTo(hovered || flipped_);
      },
      Qt::QueuedConnection);
}

void PelotonTeamCard::turnTo(bool back) {
  const double target = back ? 1.0 : 0.0;
  // Compares with the target, not the current value, so a repeated request during a turn neither
  // restarts it nor takes new pictures.
  if (flip_.target() == target) return;
  // Must come before the pictures are taken: it creates the widget to be grabbed, and its
  // placeFaces call would drop pictures while the card is at rest.
  ensureBack();
  // The faces as they are now, for the frames in between.
  const QSize size = faceRect().size();
  front_->resize(size);
  back_->resize(size);
  // The pictures are taken once per turn. A staff answer that comes in meanwhile rebuilds the
  // hidden live back and shows when the turn is over.
  frontShot_ = front_->grab();
  backShot_ = back_->grab();
  flip_.setTarget(target, kFlipDuration, CubicBezier{0.42, 0.0, 0.58, 1.0});
  // Called after setTarget because it reads isAnimating. During a turn it hides the live faces at
  // once; if the value jumped straight to its target, it shows the new face and drops the
  // pictures.
  onFlipFrame();
}

// The strip exists just when there is both an identity and a painter. The pointer is cleared after
// the delete because placeFaces and onFlipFrame test it.
void PelotonTeamCard::rebuildFabric() {
  delete fabric_;
  fabric_ = nullptr;
  if (!team_.identity || !hasTeamCardFabricPainter()) return;
  fabric_ = new FabricStrip(*team_.identity, this);
  fabric_->setObjectName(QStringLiteral("team-card-fabric-") + team_.id);
}

void PelotonTeamCard::ensureBack() {
  if (back_) return;
  back_ = new PelotonTeamCardBack(team_, *staff_, compact_, this);
  back_->hide();
  placeFaces();
  // The new back stacks above its older siblings and would cover the flip button.
  flipButton_->raise();
}

QRect PelotonTeamCard::faceRect() const {
  // At rest the face is a hair smaller than the card, so that the hover
  // scale of 1.01 grows it to the card's edge.
  const double scale = scale_.value() / 1.01;
  const QSizeF size(width() * scale, height() * scale);
  const QPointF topLeft((width() - size.width()) / 2, (height() - size.height()) / 2);
  // Rounded outwards to whole pixels, then cut to the card. A 340 px wide card at rest has a face
  // about 336.6 px wide from x 1.7, which becomes 338 px from x 1; at the hover scale it is the
  // full 340.
  return QRectF(topLeft, size).toAlignedRect().intersected(rect());
}

// Runs on each step of the hover scale as well as on a resize. The button is placed from the card,
// not the face, so it stays still while the face grows; its centre is at y 48.
void PelotonTeamCard::placeFaces() {
  const QRect face = faceRect();
  front_->setGeometry(face);
  if (fabric_) {
    fabric_->setGeometry(face.x(), face.y(), face.width(), 12);
    fabric_->raise();
  }
  if (back_) back_->setGeometry(face);
  flipButton_->move(width() - flipButton_->width() - 6, 48 - flipButton_->height() / 2);
  onFlipFrame();
}

// Keeps the live widgets and the pictures from showing together. During a turn the children are
// hidden, since they would paint over what paintEvent draws on the card itself; at rest the flip
// value picks the live face.
void PelotonTeamCard::onFlipFrame() {
  const bool turning = flip_.isAnimating();
  const bool back = showsBack();
  front_->setVisible(!turning && !back);
  if (fabric_) fabric_->setVisible(!turning && !back);
  if (back_) back_->setVisible(!turning && back);
  if (!turning) {
    frontShot_ = {};
    backShot_ = {};
  }
  update();
}

void PelotonTeamCard::updateCompact() {
  compact_ = isCompact(this);
  flipButton_->setVisible(compact_);
  if (back_) back_->setCompact(compact_);
}

void PelotonTeamCard::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Without a scope around it the card reads its window's width.
  updateCompact();
  placeFaces();
}

void PelotonTeamCard::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    event->accept();
    // A release outside the card, or with another button, is no tap and goes to the base class.
    // Controls that accept their own release keep it from getting here.
    if (onTap_) onTap_();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void PelotonTeamCard::paintEvent(QPaintEvent*) {
  if (!flip_.isAnimating()) return;
  const double v = flip_.value();
  // Switches at the same halfway point as showsBack, where the picture stands edge-on and the
  // change cannot be seen.
  const QPixmap& shot = v < 0.5 ? frontShot_ : backShot_;
  if (shot.isNull()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF face = faceRect();
  const QPointF centre = face.center();
  // A turn about the vertical axis with a little perspective; past halfway
  // the back shows, itself turned by a half turn so it reads the right way.
  const double angle = (v < 0.5 ? v : v - 1.0) * 180.0;
  QMatrix4x4 m;
  m.translate(float(centre.x()), float(centre.y()));
  QMatrix4x4 perspective;
  // This entry makes the divisor 1 + 0.0014 z, so a point at z 100 is drawn 1.14 times smaller and
  // one at z -100 about 1.16 times larger.
  perspective(3, 2) = 0.0014f;
  m *= perspective;
  m.rotate(float(angle), 0, 1, 0);
  // The matrix applies in reverse order of these calls: the picture is first centred on the
  // origin, then turned, put in perspective and moved to the face's centre. Turning without this
  // shift would swing it about its left edge.
  m.translate(float(-face.width() / 2), float(-face.height() / 2));
  p.setTransform(m.toTransform());
  // The source is the picture's whole pixel rect, so a high-density grab, or a face whose scale
  // changed since the grab, is fitted to the current face size.
  p.drawPixmap(QRectF(QPointF(0, 0), face.size()), shot, QRectF(shot.rect()));
}

}  // namespace qor
