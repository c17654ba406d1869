/*
 * Builds the controls that switch the app mode and those that show or end a view-as state.
 * ModeSwitch draws a row of segments or one round button and passes the chosen mode to its
 * callback. currentViewingAs() combines the team context with the rider flag, and
 * makeViewingChips() turns the result into chips whose taps reset those sources.
 * PhoneModeSwitchRow stacks these parts for narrow windows and builds the stack anew when the
 * context, the rider flag or the window size changes, so the chips need not follow changes
 * themselves.
 */
#include "app/core/shell/mode_switch.h"

#include "app/core/shell/admin_tabs.h"
#include "app/core/team/team_context_service.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/shell/shell_nav_parts.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/tap_target.h"
#include "lib/ui/layout/layout_builder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace qor {

namespace {
constexpr char16_t kSwap = 0xe8d4, kEye = 0xe8f4, kGroups = 0xf233;

// One segment: filled in the mode colour when current.
class Segment : public QWidget {
 public:
  Segment(AppMode mode, bool current, QWidget* parent = nullptr) : QWidget(parent), mode_(mode), current_(current) {
    // The TapTarget around the segment takes the mouse and the keyboard focus, which is why
    // painting asks the parent for the focus.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMinimumHeight(36);
  }
  QSize sizeHint() const override { return {72, 36}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (current_) {
      // With the focus the fill draws back, so that the ring stands apart
      // from a fill of much the same colour.
      const bool focused = parentWidget() && parentWidget()->hasFocus();
      // The inset is taken off the corner radius as well, so the fill's corners run parallel to
      // the outer 10 px ones: an inset of 2 gives a radius of 8.
      const qreal inset = focused ? 2 * QorSize::focusRing : 2;
      p.setPen(Qt::NoPen);
      p.setBrush(appModeColor(mode_));
      p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 10 - inset, 10 - inset);
    }
    p.setFont(QorType::font(12, current_ ? 700 : 400));
    p.setPen(current_ ? QorColors::onPrimary() : QorColors::textMuted());
    // The label is fitted into the width less 8 px, which keeps 4 px free on each side of the
    // centred text.
    p.drawText(rect(), Qt::AlignCenter, label_.in(appModeLabel(mode_), p.font(), width() - 8));
  }

 private:
  AppMode mode_;
  bool current_;
  ElidedText label_;
};

// The round form's circle with the swap icon.
class RoundFace : public QWidget {
 public:
  RoundFace(QColor fill, std::optional<QColor> ring, QWidget* parent = nullptr)
      : QWidget(parent), fill_(fill), ring_(ring) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(32, 32);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(ring_ ? QPen(*ring_, 2) : Qt::NoPen);
    p.setBrush(fill_);
    // The 2 px ring is drawn half inside and half outside the ellipse's edge. Inset by 1 px, it
    // ends exactly at the 32 px square and is not cut off.
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    drawMaterialIcon(p, QRectF(rect()), kSwap, 18, QorColors::onPrimary());
  }

 private:
  QColor fill_;
  std::optional<QColor> ring_;
};

}  // namespace

ModeSwitch::ModeSwitch(bool round, AppMode mode, QList<AppMode> modes, std::function<void(AppMode)> onSwitch,
                       std::optional<QColor> ringColor, QString tooltip, QWidget* parent)
    : QWidget(parent),
      round_(round),
      mode_(mode),
      modes_(std::move(modes)),
      onSwitch_(std::move(onSwitch)),
      ring_(ringColor),
      tooltip_(std::move(tooltip)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // The tap callbacks hold this guard instead of a bare pointer, so a tap handled after the switch
  // is gone does nothing.
  QPointer<ModeSwitch> guard(this);
  if (round_) {
    setObjectName(QStringLiteral("mode-switch-round"));
    // Worked out once and captured by value: the button keeps this target for as long as it
    // exists.
    const AppMode target = roundTarget();
    auto* face = new TapTarget(
        new RoundFace(appModeColor(mode_), ring_),
        [guard, target] {
          if (guard && guard->onSwitch_) guard->onSwitch_(target);
        },
        roundTooltip(), {}, 22);
    setFixedSize(QorSize::tapTarget, QorSize::tapTarget);
    row->addWidget(face, 0, Qt::AlignCenter);
    return;
  }
  setObjectName(QStringLiteral("mode-switch"));
  for (AppMode m : modes_) {
    const bool current = m == mode_;
    auto* segment = new TapTarget(
        new Segment(m, current),
        [guard, m, current] {
          // A tap on the current segment is ignored, so onSwitch_ hears only of a mode other than
          // the one shown.
          if (!current && guard && guard->onSwitch_) guard->onSwitch_(m);
        },
        {}, appModeLabel(m) + QStringLiteral(" mode"));
    segment->setObjectName(QStringLiteral("mode-switch-") + appModeName(m));
    segment->setProperty("selected", current);
    segment->setMinimumHeight(44);
    segment->setFillsChild(true);
    row->addWidget(segment, 1);
    if (auto* child = segment->child()) child->setMinimumWidth(0);
  }
}

QString ModeSwitch::roundTooltip() const {
  // A tooltip given by the caller wins; an empty one falls back to naming the target mode.
  if (!tooltip_.isEmpty()) return tooltip_;
  return QStringLiteral("Switch to ") + appModeLabel(roundTarget());
}

void ModeSwitch::paintEvent(QPaintEvent*) {
  // Only the segmented form has a frame behind it; the round face paints itself.
  if (round_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QorColors::borderSubtle(), 1));
  p.setBrush(QorColors::surface());
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

ViewingAs currentViewingAs() {
  ViewingAs v;
  const auto& ctx = TeamContextService::instance().contextNotifier().value();
  // Without a team context nothing counts as viewed, even if the rider flag is set.
  if (!ctx) return v;
  // The flag counts only for league staff, so one left on shows no chip to anybody else.
  v.rider = ctx->isLeagueStaff && viewAsRider().value();
  // teamName is also the sign that a team is being viewed, so an id without a name still needs a
  // text and the chip reads "Viewing: team".
  if (ctx->viewAsTeamId) v.teamName = ctx->viewAsTeamName.value_or(QStringLiteral("team"));
  return v;
}

namespace {
// The chip's pill: the secondary colour faint inside and at the border.
class ChipFace : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = QorColors::secondary();
    fill.setAlphaF(0.10);
    QColor line = QorColors::secondary();
    line.setAlphaF(0.35);
    p.setPen(QPen(line, 1));
    p.setBrush(fill);
    // The pill is drawn 4.5 px in from the top and bottom while the touch area keeps its full
    // height. A face 44 px tall gets a pill 35 px tall with a radius of 17.5.
    const QRectF r = QRectF(rect()).adjusted(0.5, 4.5, -0.5, -4.5);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
  }
};

QWidget* chip(const QString& key, char16_t icon, const QString& text, std::function<void()> stop) {
  const QColor tone = QorColors::legible(QorColors::secondary());
  auto* label = new ShellElidedLabel(text);
  label->setObjectName(QStringLiteral("viewing-chip-text"));
  QorType::captionStyle(tone, 700).applyTo(label);
  // A label of its own, outside the one that grows and elides, so a long team name is shortened
  // and "Stop" stays readable.
  auto* stopText = new QLabel(QStringLiteral(" \u00b7 Stop"));
  stopText->setTextFormat(Qt::PlainText);
  QorType::captionStyle(tone, 700).applyTo(stopText);
  auto* glyph = new MaterialIconView(icon, 16, tone);
  glyph->setFixedSize(16, 16);
  auto* body = new ChipFace;
  body->setAttribute(Qt::WA_TransparentForMouseEvents);
  ui::Row{ui::padding(12, 0, 12, 0), ui::gap(6), glyph, ui::grow(label, 1), stopText}.into(body);
  auto* target = new TapTarget(body, std::move(stop), {}, text + QStringLiteral(". Stop"), 1000);
  target->setObjectName(key);
  target->setFillsChild(true);
  target->setMinimumHeight(44);
  return target;
}
}  // namespace

QWidget* makeViewingChips(QWidget* parent) {
  // A snapshot taken once: the chips do not follow later changes, so whoever shows them has to
  // build them again.
  const ViewingAs v = currentViewingAs();
  auto* box = new QWidget(parent);
  box->setObjectName(QStringLiteral("viewing-chips"));
  auto* col = new QVBoxLayout(box);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(4);
  if (v.rider)
    col->addWidget(chip(QStringLiteral("view-as-rider-chip"), kEye, QStringLiteral("Viewing as rider"),
                        [] { viewAsRider().setValue(false); }));
  if (v.teamName)
    col->addWidget(chip(QStringLiteral("view-as-team-chip"), kGroups, QStringLiteral("Viewing: ") + *v.teamName,
                        [] { TeamContextService::instance().clearViewAs(); }));
  // Shown only with a chip; never as a window of its own before it is placed.
  if (!(v.rider || v.teamName)) box->setVisible(false);
  return box;
}

QWidget* makeAdminContextStrip(QWidget* parent) {
  auto* staff = new QLabel(QStringLiteral("STAFF"));
  auto* admin = new QLabel(QStringLiteral("ADMIN"));
  QFont f = QorType::font(10, 800);
  f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  staff->setFont(f);
  admin->setFont(f);
  QorType::captionStyle(QorColors::textMuted(), 800).applyTo(staff);
  QorType::captionStyle(QorColors::secondary(), 800).applyTo(admin);
  // The font is set after the styles so that one they may have applied does not replace the letter
  // spacing.
  staff->setFont(f);
  admin->setFont(f);
  auto* strip = ui::Row{ui::padding(4, 2, 4, 2), staff, ui::Stretch{}, admin}.widget(parent);
  strip->setObjectName(QStringLiteral("admin-context-strip"));
  return strip;
}

}  // namespace qor

#include "app/core/shell/shell_nav_tables.h"
#include "app/core/shell/league_credits_balance.h"
#include "app/core/shell/shell_nav_parts.h"
#include "app/core/shell/shell_view_as.h"

#include <QEvent>

namespace qor {

PhoneModeSwitchRow::PhoneModeSwitchRow(AppMode mode, std::function<void(AppMode)> onSwitch, QWidget* parent)
    : QWidget(parent), mode_(mode), onSwitch_(std::move(onSwitch)) {
  setObjectName(QStringLiteral("home-mode-switch"));
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  // Tapping a chip changes one of these two sources, and the row then rebuilds without the chip.
  // The chips need no callback to the row for this.
  connect(&TeamContextService::instance().contextNotifier(), &Notifier::changed, this, [this] { rebuild(); });
  connect(&viewAsRider(), &Notifier::changed, this, [this] { rebuild(); });
  rebuild();
}

void PhoneModeSwitchRow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The row's window is known for certain only once it is shown, and it changes if the row moves
  // to another window. The filter moves along, so resizes of the former window no longer count.
  if (window() != window_) {
    if (window_) window_->removeEventFilter(this);
    window_ = window();
    window_->installEventFilter(this);
  }
}

bool PhoneModeSwitchRow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Resize) rebuild();
  // The row only watches; returning false lets the window handle its own resize.
  return false;
}

void PhoneModeSwitchRow::rebuild() {
  // Deferred, because a tap inside this body can be what started the rebuild, and deleting it at
  // once would destroy the widget whose handler is still running.
  if (body_) body_->deleteLater();
  const int width = window() ? window()->width() : 0;
  // Until the first show window_ is not set and the width is not considered, so the body is built.
  // After that a window 599 px wide builds it, and one of 600 px folds the row to no height.
  if (window_ && width >= 600) {
    setFixedHeight(0);
    return;
  }
  // setFixedHeight(0) pins both the minimum and the maximum, so both are released here; otherwise
  // the row would stay folded after the window becomes narrow again.
  setMinimumHeight(0);
  setMaximumHeight(QWIDGETSIZE_MAX);
  const ShellNavInputs in = shellNavInputsNow();
  // The callbacks below get a copy of the function and need no pointer to the row. It may be
  // empty, so the mode switch tests it before calling.
  auto onSwitch = onSwitch_;
  auto* body = new QWidget;
  auto* col = new QVBoxLayout(body);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(8);
  col->addWidget(new ModeSwitch(false, mode_, offeredModes(in), [onSwitch](AppMode m) {
    if (onSwitch) onSwitch(m);
  }));
  col->addWidget(makeViewingChips());
  if (mode_ == AppMode::league) col->addWidget(new LeagueCreditsBalance);
  // Being in admin mode is not enough: the staff tools also need the current inputs to offer it,
  // so they go at the next rebuild after that right is lost.
  if (mode_ == AppMode::admin && adminOffered(in)) {
    col->addWidget(makeAdminContextStrip());
    col->addWidget(new ViewAsRiderToggle(onSwitch));
    col->addWidget(new ViewAsTeamPicker);
  }
  layout()->addWidget(body);
  body_ = body;
}

}  // namespace qor
