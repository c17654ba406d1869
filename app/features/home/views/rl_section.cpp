/*
 * Translates the rider-league options into those of the shared collapsible section and wraps that
 * section in a plain widget without margins. The folding itself is left to the inner section.
 */
#include "app/features/home/views/rl_section.h"

#include "app/core/feedback/qor_micro.h"
#include "app/core/feedback/qor_pop.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/widgets/disclosure/qor_collapsible_section.h"
#include "app/features/home/views/rl_pill.h"

#include <QVBoxLayout>

namespace qor {

RlSection::RlSection(RlSectionOptions options, QWidget* parent) : QWidget(parent) {
  QorCollapsibleOptions o;
  o.title = options.title;
  o.subtitle = options.subtitle;
  // An icon of 0 means none, so leadingIcon is then left as it was.
  if (options.icon) o.leadingIcon = options.icon;
  // The lambda copies the text and colour, because options ends with this constructor while the
  // inner section may call the lambda later.
  if (options.badgeText) {
    // The badge pops when it first shows, so a count that came in is noticed.
    o.trailing = [text = *options.badgeText, color = options.badgeColor]() -> QWidget* {
      auto* pop = QorMicro::pop(new RlPill(text, color.value_or(QorColors::primary())), text, true);
      pop->setObjectName(QStringLiteral("rl-section-badge"));
      return pop;
    };
  }
  o.body = std::move(options.body);
  o.initiallyOpen = options.initiallyOpen;
  o.memoryId = options.memoryId;
  o.card = true;
  o.subtitleWhenOpen = true;
  section_ = new QorCollapsibleSection(std::move(o), this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(section_);
}

RlSection* makeFoldingSection(const QString& title, char16_t icon, const QString& subtitle, const QString& memoryId,
                              const QString& key, std::function<QWidget*()> body) {
  RlSectionOptions o;
  o.title = title;
  o.subtitle = subtitle;
  o.icon = icon;
  o.memoryId = memoryId;
  o.body = std::move(body);
  // Created without a parent, so the caller has to place it in a layout or parent it for it to be
  // owned.
  auto* section = new RlSection(std::move(o));
  // The key names the inner section; the returned wrapper keeps an empty object name.
  section->section()->setObjectName(key);
  return section;
}

}  // namespace qor
