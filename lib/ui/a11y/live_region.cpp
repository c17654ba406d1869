/*
 * Speaks announcements by changing the accessible name of a tiny widget and telling Qt's
 * accessibility layer about it. The free announce() finds or makes the window's region for the
 * given politeness. The region stores the text and sends its events through deliver(), and the
 * accessible interface made by the factory reads the name back from spokenName(). A test recorder
 * replaces this whole path, whereas a test observer only listens in on the events.
 */
#include "lib/ui/a11y/live_region.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace qor {

namespace {

AnnouncementRecorder& recorder() {
  static AnnouncementRecorder r;
  return r;
}

AccessibilityEventObserver& observer() {
  static AccessibilityEventObserver o;
  return o;
}

void deliver(QAccessibleEvent& event) {
  if (observer()) observer()(event);
  QAccessible::updateAccessibility(&event);
}

// Reads a live region as a status line (polite) or an alert (assertive)
// whose name is the announcement.
class LiveRegionAccessible final : public QAccessibleWidget {
 public:
  // The role is fixed here from the politeness, which a region never changes after construction.
  explicit LiveRegionAccessible(LiveRegion* region)
      : QAccessibleWidget(region, region->politeness() == AnnouncePoliteness::assertive ? QAccessible::AlertMessage
                                                                                        : QAccessible::StatusBar) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<const LiveRegion*>(widget())->spokenName();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.focusable = false;
    s.invisible = false;  // it paints nothing, yet it must be read
    return s;
  }
};

QAccessibleInterface* liveRegionFactory(const QString& className, QObject* object) {
  // Qt offers the factory class names of many objects; null for the rest leaves them to other
  // factories.
  if (className == QStringLiteral("qor::LiveRegion") && object && object->isWidgetType())
    return new LiveRegionAccessible(static_cast<LiveRegion*>(object));
  return nullptr;
}

void installFactory() {
  // The static's initialiser runs once, so the factory is registered a single time however many
  // regions are made.
  static const bool installed = [] {
    QAccessible::installFactory(liveRegionFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace

LiveRegion::LiveRegion(QWidget* parent, AnnouncePoliteness politeness) : QWidget(parent), politeness_(politeness) {
  installFactory();
  // The free announce() looks regions up by these names, so the strings in both places must match.
  setObjectName(politeness == AnnouncePoliteness::assertive ? QStringLiteral("live-region-assertive")
                                                            : QStringLiteral("live-region"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  // One pixel in the corner: a hidden widget is left out of the
  // accessibility tree, so the region stays shown but paints nothing.
  setGeometry(0, 0, 1, 1);
  // Without a parent the region would be a top-level window of its own, so it is not shown.
  if (parent) show();
}

void LiveRegion::announce(const QString& text) {
  text_ = text;
  // A repeated text gets an invisible change so that the name really changes.
  alternate_ = !alternate_;
  // The text and the flag are already updated, so whoever handles the event and asks for the name
  // gets the new one.
  QAccessibleEvent changed(this, QAccessible::NameChanged);
  deliver(changed);
  if (politeness_ == AnnouncePoliteness::assertive) {
    QAccessibleEvent alert(this, QAccessible::Alert);
    deliver(alert);
  }
}

void announce(QWidget* context, const QString& text, AnnouncePoliteness politeness) {
  // Comes before the checks below, so a recorder also hears empty texts and calls without a
  // context.
  if (recorder()) {
    recorder()(text, politeness);
    return;
  }
  if (!context || text.isEmpty()) return;
  QWidget* window = context->window();
  const QString name = politeness == AnnouncePoliteness::assertive ? QStringLiteral("live-region-assertive")
                                                                   : QStringLiteral("live-region");
  // The name carries the politeness, so a window gets one region for polite texts and another for
  // assertive ones.
  auto* region = window->findChild<LiveRegion*>(name, Qt::FindDirectChildrenOnly);
  if (!region) region = new LiveRegion(window, politeness);
  region->raise();
  region->announce(text);
}

QString LiveRegion::spokenName() const {
  // Announcing "Saved" three times gives "Saved", then "Saved" with a no-break space, then "Saved"
  // again, because announce() flips the flag each time, starting from false.
  return alternate_ ? text_ : text_ + QChar(0x00A0);
}

void setAccessibilityEventObserverForTesting(AccessibilityEventObserver o) {
  observer() = std::move(o);
}

void setAnnouncementRecorderForTesting(AnnouncementRecorder r) {
  recorder() = std::move(r);
}

}  // namespace qor
