#pragma once

#include "app/features/mail_compose/mail_compose_api.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <functional>

class QMenu;

namespace qor {

// The compose page's ways to pick what to write and to get back to a draft:
// the wide page's templates rail, the narrow page's header with its
// template menu, and the list of the other drafts on this device.

// One template to pick: its icon, label and rail line, at least 44 high.
// The current one is filled and bordered in the primary colour.
class ComposeTemplateItem : public QAbstractButton {
  Q_OBJECT
 public:
  ComposeTemplateItem(ComposeTemplate templ, bool selected, QWidget* parent = nullptr);

  ComposeTemplate templ() const { return templ_; }
  bool selected() const { return selected_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ComposeTemplate templ_;
  bool selected_;
};

// "Templates for you", or "Templates for " + the role + " of " + the club or team.
QString composeRailCaption(const ComposerPowers& powers);

// The wide page's left column ("compose-rail", 264 wide, scrolling): back and
// "New mail", the caption, one fold per group holding an offered template,
// then `drafts` (may be null; the rail takes it).
QWidget* composeTemplatesRail(const ComposerPowers& powers, ComposeTemplate current, QWidget* drafts,
                              std::function<void(ComposeTemplate)> pick, std::function<void()> back,
                              QWidget* parent = nullptr);

// The narrow page's header ("compose-header"): back, the template menu
// ("compose-template-menu", its menu "compose-template-menu-list" with one
// 48-high entry per template, "compose-menu-" + code) and discard.
QWidget* composeCompactHeader(const QList<ComposeTemplate>& offered, ComposeTemplate current,
                              std::function<void(ComposeTemplate)> pick, std::function<void()> back,
                              std::function<void()> discard, QWidget* parent = nullptr);

// The other drafts ("compose-drafts"): a closed fold that lists the first
// eight, each row ("compose-draft-" + id) opening its draft; null for none.
QWidget* composeDraftsList(const QList<ComposeDraft>& drafts, std::function<void(const ComposeDraft&)> open,
                           QWidget* parent = nullptr);

// A Material icon code point for the fold headers of a template group.
char16_t composeGroupGlyph(ComposeGroup group);

}  // namespace qor
