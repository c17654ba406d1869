/*
 * Supplies the read-only pieces a plan card is put together from: time and name texts, role boxes,
 * notes, dials, section captions, the status chip and the notices. Each widget takes its data in
 * the constructor, builds its children there and has no setter, so a changed plan means new
 * widgets. Role boxes and notices paint a tinted, rounded background behind child labels, while
 * the chip draws its text itself. planPublishNotice returns at most one notice and asks
 * planGateNotice first.
 */
#include "app/features/race_plan/views/plan_read_parts.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/inline_markup.h"
#include "app/core/theme/material_icon.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/race_plan/views/plan_dial_control.h"
#include "lib/ui/layout/layout_builder.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>

namespace qor {

namespace {

QColor alpha(QColor color, double a) {
  color.setAlphaF(float(a));
  return color;
}

// One role's box: the upper-case label over the instruction; the own role filled in the primary colour.
class RoleBox : public QWidget {
 public:
  RoleBox(RaceRole role, const QString& text, bool mine) : mine_(mine) {
    using namespace ui;
    setObjectName(QStringLiteral("role-instruction-") + raceRoleKey(role));
    const QString title = raceRoleLabel(role).toUpper() + (mine ? QStringLiteral(" · YOUR ROLE") : QString());
    QLabel* head = qorPlainLabel(title, QorType::captionStyle(mine ? QorColors::legible(QorColors::primary())
                                                            : QorColors::textMuted(), 800),
                         QStringLiteral("role-instruction-title"));
    Column{padding(QorSpace::s12, QorSpace::s8), gap(QorSpace::s4), head,
           qorPlainLabel(text.trimmed(), QorType::bodyStyle(QorColors::textPrimary()), QStringLiteral("role-instruction-text"))}
        .into(this);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor primary = QorColors::primary();
    p.setBrush(mine_ ? alpha(primary, 0.10) : alpha(QorColors::overlay(), 0.04));
    p.setPen(QPen(mine_ ? alpha(primary, 0.50) : QorColors::borderSubtle(), 1));
    // Pulling the rectangle in by half a pixel puts the 1-pixel outline on whole pixels and inside
    // the widget; on the full rectangle the outer half of the stroke would be clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::md, QorRadius::md);
  }

 private:
  bool mine_;
};

}  // namespace

QString planTimeLabel(const QDateTime& time) {
  // The fixed English locale keeps day and month names in the language of the surrounding texts,
  // whatever the system is set to.
  return QLocale(QLocale::English).toString(time.toLocalTime(), QStringLiteral("ddd d MMM, HH:mm"));
}

QString planWriterNames(const QStringList& names) {
  // value(0) gives an empty string for an empty list where first() would fail, so no name and one
  // name share this branch, and the join below has at least two names to work with.
  if (names.size() <= 1) return names.value(0);
  return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + names.last();
}

RoleInstructionsView::RoleInstructionsView(const RoleInstructions& instructions, std::optional<RaceRole> myRole,
                                           QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  // An instruction of only spaces counts as missing, so it gets no box and does not hold back the
  // empty text.
  const auto has = [&](RaceRole role) {
    const auto it = instructions.find(role);
    return it != instructions.end() && !it->second.trimmed().isEmpty();
  };
  std::vector<Item> boxes;
  // The own role is added here and skipped in the loop, so it appears once. With myRole unset, the
  // loop's comparison is true for each role and they are all listed there.
  if (myRole && has(*myRole)) boxes.push_back(new RoleBox(*myRole, instructions.at(*myRole), true));
  for (RaceRole role : allRaceRoles())
    if (role != myRole && has(role)) boxes.push_back(new RoleBox(role, instructions.at(role), false));
  if (boxes.empty()) {
    Column{qorPlainLabel(QStringLiteral("No role instructions yet."), QorType::bodyStyle(QorColors::textMuted()),
                 QStringLiteral("role-instructions-empty"))}
        .into(this);
    return;
  }
  Column{gap(QorSpace::s8), std::move(boxes)}.into(this);
}

QStringList PlanNotesView::paragraphs(const QString& text) {
  // \s also matches line breaks, so several blank lines in a row, or lines holding only spaces,
  // act as one separator: "a\n\n \nb" gives "a" and "b".
  static const QRegularExpression blankLine(QStringLiteral("\\n\\s*\\n"));
  // Notes come from any teammate's hand: a page shows a bounded part of one,
  // however long the stored text grew.
  QString shown = text;
  if (shown.size() > kShownNoteLength) {
    // If the last unit kept is the first half of a surrogate pair, the cut moves back by one: with
    // that half at index 19,999, the text keeps 19,999 units and then gets the ellipsis.
    qsizetype cut = kShownNoteLength;
    if (shown.at(cut - 1).isHighSurrogate()) --cut;  // never half a character
    shown = shown.left(cut) + QStringLiteral("\u2026");
  }
  QStringList out;
  // Blank lines at the start or end of the text leave empty parts, which are dropped so that they
  // take up no gap.
  for (const QString& part : shown.split(blankLine))
    if (!part.trimmed().isEmpty()) out.append(part.trimmed());
  return out;
}

PlanNotesView::PlanNotesView(const QString& text, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("plan-notes"));
  const InlineColors colors = InlineColors::fromTheme();
  std::vector<Item> items;
  for (const QString& paragraph : paragraphs(text)) {
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("plan-notes-paragraph"));
    label->setTextFormat(Qt::RichText);  // the spans escape every piece of the text
    label->setWordWrap(true);
    label->setText(QStringLiteral("<div style=\"line-height:150%\">") +
                   inlineSpansToHtml(parseInlineMarkup(paragraph), colors) + QStringLiteral("</div>"));
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    QorType::bodyStyle(QorColors::textSecondary()).applyTo(label);
    items.push_back(label);
  }
  Column{gap(QorSpace::s8), std::move(items)}.into(this);
}

PlanDialSummary::PlanDialSummary(const DialMap& dials, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  setObjectName(QStringLiteral("plan-dial-summary"));
  if (dials.empty()) {
    Column{qorPlainLabel(QStringLiteral("No team dials set."), QorType::bodyStyle(QorColors::textMuted()),
                 QStringLiteral("plan-dials-empty"))}
        .into(this);
    return;
  }
  std::vector<Item> controls;
  for (const auto& [dial, step] : dials) {
    // Only the dial and its value are filled in; onChanged stays unset, unlike for the controls in
    // the phase sheet.
    PlanDialControl::Options options;
    options.dial = dial;
    options.value = step;
    controls.push_back(new PlanDialControl(options));
  }
  Column{gap(QorSpace::s12), std::move(controls)}.into(this);
}

PlanSectionLabel::PlanSectionLabel(const QString& text, QAbstractButton* trailing, QWidget* parent)
    : QWidget(parent) {
  using namespace ui;
  Row{gap(QorSpace::s8), grow(qorPlainLabel(text, QorType::captionStyle(QorColors::textMuted(), 800),
                                    QStringLiteral("plan-section-label"))),
      when(trailing != nullptr, trailing)}
      .into(this);
}

// changed_ is kept only for a published plan, so text and tone can test it alone: a draft passed
// with changed = true still reads as a plain draft.
PlanStatusChip::PlanStatusChip(PlanStatus status, bool changed, QWidget* parent)
    : QWidget(parent), status_(status), changed_(changed && status == PlanStatus::published) {
  setObjectName(QStringLiteral("plan-status-chip"));
  text_ = (changed_ ? QStringLiteral("Published · changes") : planStatusLabel(status)).toUpper();
  // The text is painted and not held by a label, so assistive tools have only this name to read.
  setAccessibleName(text_);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor PlanStatusChip::tone() const {
  // Without a default case a compiler can warn when a new status is not handled; the return below
  // covers a value outside the enum.
  switch (status_) {
    case PlanStatus::none: return QorColors::textMuted();
    case PlanStatus::draft: return QorColors::warning();
    case PlanStatus::ready: return QorColors::accent();
    case PlanStatus::published: return changed_ ? QorColors::warning() : QorColors::success();
  }
  return QorColors::textMuted();
}

QSize PlanStatusChip::sizeHint() const {
  // The font must be the one paintEvent uses, as the fixed size policy makes this hint the chip's
  // real size. The additions leave 8 pixels at each side of the text and 4 above and below.
  const QFontMetrics m(QorType::font(11, 800));
  return {m.horizontalAdvance(text_) + 16, m.height() + 8};
}

void PlanStatusChip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor c = tone();
  p.setBrush(alpha(c, 0.12));
  p.setPen(QPen(alpha(c, 0.40), 1));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::sm, QorRadius::sm);
  p.setFont(QorType::font(11, 800));
  p.setPen(QorColors::legible(c));
  p.drawText(rect(), Qt::AlignCenter, text_);
}

PlanNotice::PlanNotice(const QString& text, const QString& icon, QWidget* parent) : QWidget(parent), text_(text) {
  using namespace ui;
  setObjectName(QStringLiteral("plan-notice"));
  auto* glyph = new QLabel;
  // The icon is set only when its font is there; otherwise the label stays empty, as the icon's
  // name would show up as plain words.
  if (const auto font = materialIconFont(18, true)) {
    glyph->setFont(*font);
    glyph->setText(icon);
  }
  QPalette palette = glyph->palette();
  palette.setColor(QPalette::WindowText, QorColors::legible(QorColors::warning()));
  glyph->setPalette(palette);
  glyph->setAccessibleName(QString());
  Row{padding(QorSpace::s12), gap(QorSpace::s8), align(glyph, Qt::AlignTop),
      grow(qorPlainLabel(text, QorType::bodyStyle(QorColors::textPrimary()), QStringLiteral("plan-notice-text")))}
      .into(this);
}

void PlanNotice::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(alpha(QorColors::warning(), 0.12));
  p.setPen(QPen(alpha(QorColors::warning(), 0.40), 1));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QorRadius::md, QorRadius::md);
}

// The returned notice has no parent yet, so the caller must place it in a layout or delete it. An
// unknown gate gives null, which callers have to check.
QWidget* planGateNotice(const QString& gate) {
  QWidget* notice = nullptr;
  if (gate == u"seasons_on_hold")
    notice = new PlanNotice(QStringLiteral("Seasons are paused: riders won't be notified. Publish again after the "
                                           "pause to notify them."),
                            QStringLiteral("pause_circle"));
  else if (gate == u"season_not_open")
    notice = new PlanNotice(QStringLiteral("The season has not opened yet: riders won't be notified. Publish again "
                                           "once it opens to notify them."),
                            QStringLiteral("notifications_off"));
  else if (gate == u"not_announced")
    notice = new PlanNotice(QStringLiteral("The stage has not been announced yet: riders won't be notified. Publish "
                                           "again once it is announced to notify them."),
                            QStringLiteral("notifications_off"));
  // Replaces the name "plan-notice" from the constructor, so a gate can be found by its own key.
  if (notice) notice->setObjectName(QStringLiteral("plan-gate"));
  return notice;
}

QWidget* planPublishNotice(const StagePlanView& view) {
  // Someone who can't publish, a closed plan and a stage the team does not race get no notice.
  if (!view.canPublish || view.closed || !view.races) return nullptr;
  // The gate goes first because publishing again would not notify anyone while it holds. An
  // unknown gate falls through to the check below.
  if (view.gate) {
    if (QWidget* gate = planGateNotice(*view.gate)) return gate;
  }
  if (view.status == PlanStatus::published && view.announced == false) {
    auto* notice = new PlanNotice(QStringLiteral("Nobody has been told yet — publish again to notify the riders."),
                                  QStringLiteral("notifications_off"));
    notice->setObjectName(QStringLiteral("plan-not-announced"));
    return notice;
  }
  return nullptr;
}

}  // namespace qor
