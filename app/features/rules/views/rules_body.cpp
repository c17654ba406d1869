/*
 * Builds the scrolling rules page and moves it to a chosen topic. The start topic arrives through
 * the first show event and a tapped chip through scrollTo; both queue bringIntoView, which
 * measures the section and sets scrollY_. That value's callback, followScroll, is what moves the
 * scroll area. The current topic colours the section icons, while the set of opened topics decides
 * which sections start open and which a chip still has to open.
 */
#include "app/features/rules/views/rules_body.h"

#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_tokens.h"
#include "app/core/theme/qor_type.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/core/widgets/kept_scroll_area.h"
#include "app/core/widgets/qor_button.h"
#include "app/core/widgets/qor_page.h"
#include "app/core/widgets/qor_plain_label.h"
#include "app/features/journey/journey_api.h"
#include "app/features/rules/models/rules_summary.h"
#include "app/features/rules/views/rules_flowchart.h"
#include "lib/ui/layout/flow_layout.h"
#include "lib/ui/layout/layout_builder.h"
#include "lib/ui/motion/motion.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace qor {

namespace {

constexpr auto kScrollTime = std::chrono::milliseconds(250);
constexpr double kSectionTopShare = 0.05;

}  // namespace

RulesBody::RulesBody(std::optional<QString> topic, QMargins padding, int maxWidth, QWidget* parent)
    : QWidget(parent), scrollY_(this, 0.0, [this] { followScroll(); }) {
  using namespace ui;
  setObjectName(QStringLiteral("rules-body"));
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  // The caller's padding comes on top of the page's own space, so empty padding still leaves 16
  // above and 32 below if the tokens match their names.
  layout->setContentsMargins(padding.left(), padding.top() + QorSpace::s16, padding.right(),
                             padding.bottom() + QorSpace::s32);
  layout->setSpacing(QorSpace::s12);
  layout->addWidget(qorFlowLabel(QStringLiteral("How Qorvane Dizuro works"),
                                 QorType::headingStyle(QorColors::textPrimary()), QStringLiteral("rules-title")));
  layout->addWidget(qorFlowLabel(QStringLiteral("The league's rules in plain language. Tap a topic to read it."),
                                 QorType::bodyStyle(QorColors::textSecondary()), QStringLiteral("rules-intro")));

  auto* contents = new QWidget;
  contents->setObjectName(QStringLiteral("rules-contents"));
  auto* chips = new FlowLayout(contents);
  chips->setContentsMargins(0, QorSpace::s4, 0, QorSpace::s8);
  chips->setSpacing(QorSpace::s8);
  for (const JourneyTopic& t : JourneyContent::topics()) {
    QPushButton* chip = qorButton(qorButtonLabel(t.title), QStringLiteral("rules-chip-") + t.key,
                                  QorButtonKind::outlined, QorButtonTone::accent, t.icon, 16);
    // The click handler outlives this loop, so it captures its own copy of the key and not the
    // loop's reference.
    const QString key = t.key;
    connect(chip, &QPushButton::clicked, this, [this, key] { scrollTo(key, true); });
    chips->addWidget(chip);
  }
  layout->addWidget(contents);

  QorCollapsibleOptions chart;
  chart.title = QStringLiteral("The season in one picture");
  chart.subtitle = QStringLiteral("From signing up to the last stage, step by step");
  chart.leadingIcon = char16_t(0xe922);  // timeline
  chart.body = [] { return new RulesFlowchart; };
  chart.memoryId = QStringLiteral("rules.flowchart");
  chart.card = true;
  chart.subtitleWhenOpen = true;
  auto* chartSection = new QorCollapsibleSection(std::move(chart));
  chartSection->setObjectName(QStringLiteral("rules-flowchart"));
  layout->addWidget(chartSection);

  // An unknown id gives null and leaves all three members unset, so showEvent later has nothing to
  // scroll to. This must run before the loop below, which reads opened_ for each section's first
  // state.
  const JourneyTopic* start = topic ? JourneyContent::topic(*topic) : nullptr;
  if (start) {
    current_ = start->key;
    opened_.insert(start->key);
    startTopic_ = start->key;
  }
  for (const JourneyTopic& t : JourneyContent::topics()) {
    QorCollapsibleOptions o;
    o.title = t.title;
    o.subtitle = rulesTopicSummary(t);
    if (t.icon) o.leadingIcon = t.icon;
    const QString key = t.key;
    // A function and not a fixed colour: it reads current_ each time it is asked, so a repaint is
    // enough to move the highlight.
    o.leadingIconColor = [this, key] {
      return current_ == key ? QorColors::primary() : QorColors::textSecondary();
    };
    const QStringList points = t.points;
    o.body = [points] { return new JourneyPoints(points); };
    o.card = true;
    o.initiallyOpen = opened_.contains(key);
    o.open = opened_.contains(key);
    auto* section = new QorCollapsibleSection(std::move(o));
    section->setObjectName(QStringLiteral("rules-topic-") + key);
    sections_.insert(key, section);
    layout->addWidget(section);
  }
  // Takes the spare height when the page is shorter than the view, so the sections stay packed at
  // the top.
  layout->addStretch(1);

  scroll_ = new QorKeptScrollArea;
  scroll_->replaceContent(new QorPage(column, maxWidth));
  scroll_->setObjectName(QStringLiteral("rules-list"));
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A scroll bar that always keeps its width, so the chips' wrap does not
  // change as the page grows past the window.
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Column{grow(scroll_)}.into(this);
}

void RulesBody::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Show events come again whenever the page is shown again; the start scroll runs for the first
  // one only, so a returning reader keeps their place.
  if (started_) return;
  started_ = true;
  if (!startTopic_) return;
  // After the first frame: the sections above have their heights then.
  const QString topic = *startTopic_;
  QPointer<RulesBody> self(this);
  QMetaObject::invokeMethod(
      this, [self, topic] { if (self) self->bringIntoView(topic, false); }, Qt::QueuedConnection);
}

// opened_ only grows, and header taps do not enter it here. The first chip tap on a topic
// therefore asks its section to open, while a second tap only scrolls.
void RulesBody::scrollTo(const QString& topic, bool animate) {
  QorCollapsibleSection* section = sections_.value(topic);
  if (!section) return;
  current_ = topic;
  const bool wasOpened = opened_.contains(topic);
  opened_.insert(topic);
  // A topic already opened once is not forced open again: the reader may
  // have closed it by its header on purpose.
  if (!wasOpened) section->setParentOpen(true);
  // The previously current section must lose its highlight as well, so every section is repainted
  // and not just the new one.
  for (QorCollapsibleSection* s : std::as_const(sections_)) s->update();
  for (QorCollapsibleSection* s : std::as_const(sections_))
    if (s->header()) s->header()->update();
  QPointer<RulesBody> self(this);
  QMetaObject::invokeMethod(
      this, [self, topic, animate] { if (self) self->bringIntoView(topic, animate); }, Qt::QueuedConnection);
}

void RulesBody::bringIntoView(const QString& topic, bool animate) {
  QorCollapsibleSection* section = sections_.value(topic);
  if (!section || !scroll_->widget()) return;
  // Applies pending layout changes first; otherwise the position read below could be from before a
  // section opened.
  if (QLayout* l = scroll_->widget()->layout()) l->activate();
  // Measured against the content and not the viewport, so the result is a scroll bar value
  // whatever the present scroll position.
  const int top = section->mapTo(scroll_->widget(), QPoint(0, 0)).y();
  // With a view 800 high and a section at 1000, the target is 1000 - 40 = 960; a section at 20
  // would give -20 and is held at 0.
  const int wanted = std::max(0, top - int(std::lround(scroll_->viewport()->height() * kSectionTopShare)));
  if (animate && qorAnimate(this)) {
    // The reader may have scrolled by hand since the last run, so the animation starts from the
    // bar's real value.
    scrollY_.jumpTo(scroll_->verticalScrollBar()->value());
    scrollY_.setTarget(wanted, kScrollTime, CubicBezier::standard());
  } else {
    scrollY_.jumpTo(wanted);
  }
}

void RulesBody::followScroll() {
  if (!scroll_) return;
  // While it moves the view follows the value; at its end the place is
  // held until the page is tall enough to reach it, since a section that
  // opens with the scroll may still be growing.
  if (scrollY_.isAnimating())
    scroll_->verticalScrollBar()->setValue(int(std::lround(scrollY_.value())));
  else
    scroll_->holdAt(int(std::lround(scrollY_.target())));
}

}  // namespace qor
