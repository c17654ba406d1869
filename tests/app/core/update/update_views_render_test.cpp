/*
 * Builds the update views from a list of factories, lays each one out on a page of its own and
 * measures it: two palettes, three widths and four views give 24 pages. The palette is applied
 * before a view is built, and events are pumped before sizes are read, because a widget has no
 * settled geometry until it is shown and laid out. Each page is then saved as a picture.
 */
#include "app/core/update/release_notes.h"
#include "app/core/update/views/update_gates.h"
#include "app/core/update/views/whats_new_sheet.h"
#include "tests/app/core/theme/theme_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {
namespace {

// The gates, the sheet and the notes at three widths in both palettes: every
// text stays inside the page and no button is squeezed below its label. The
// pictures land in /tmp/upd-png for a look.
class UpdateViewsRenderTest : public test::ThemeStateTest {};

TEST_F(UpdateViewsRenderTest, EveryViewFitsFromNarrowToWide) {
  UpdateManifest manifest;
  manifest.version = QStringLiteral("0.7.0");
  manifest.notes = QStringLiteral("Faster standings, a calmer race desk and clearer sign-in errors for everyone.");
  // Factories rather than widgets, since a view lives for one pass and the next page needs a new
  // one.
  const std::vector<std::pair<const char*, std::function<QWidget*()>>> views = {
      {"forced-gate", [&] { return new ForcedUpdateGate(manifest, {}); }},
      {"update-sheet", [&] { return UpdateAvailableSheet::build(manifest, [](bool) {}); }},
      {"restart-gate", [] { return new RestartRequiredGate(QStringLiteral("linux"), std::nullopt); }},
      {"whats-new", [] { return WhatsNewSheet::build(notesUpTo(QStringLiteral("0.6.1")).mid(0, 3), {}); }},
  };
  // Saving a pixmap creates no folders, so without this the save check at the end of each pass
  // would fail.
  QDir().mkpath(QStringLiteral("/tmp/upd-png"));
  for (const bool dark : {false, true}) {
    const QorPalette& palette = dark ? QorPalette::dark() : QorPalette::light();
    test::ScopedAppStyle style(palette);
    QorColors::activate(palette);
    for (const int width : {600, 900, 1400}) {
      for (const auto& [name, make] : views) {
        SCOPED_TRACE(std::string(name) + " " + std::to_string(width) + (dark ? " dark" : " light"));
        QWidget page;
        page.setAutoFillBackground(true);
        QPalette colours = page.palette();
        colours.setColor(QPalette::Window, QorColors::background());  // as the gate page and the sheet paint
        page.setPalette(colours);
        auto* layout = new QVBoxLayout(&page);
        QWidget* view = make();
        // Adding the view to the layout makes the page its parent, so the page deletes it when the
        // pass ends.
        layout->addWidget(view);
        layout->addStretch(1);
        page.resize(width, 760);
        page.show();
        test::pumpEvents();
        for (QLabel* label : page.findChildren<QLabel*>()) {
          if (!label->isVisible() || label->text().isEmpty()) continue;
          // The label may sit deep inside the view, so its corner is mapped to the page first. On
          // a 600 wide page, a label at x 560 that is 60 wide would end at 620 and fail.
          const QRect box(label->mapTo(&page, QPoint(0, 0)), label->size());
          EXPECT_TRUE(page.rect().contains(box)) << label->text().left(40).toStdString();
        }
        for (QPushButton* button : page.findChildren<QPushButton*>())
          if (button->isVisible()) {
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()));
          }
        const QString file = QStringLiteral("/tmp/upd-png/%1-%2-%3.png")
                                 .arg(QString::fromLatin1(name))
                                 .arg(width)
                                 .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        EXPECT_TRUE(page.grab().save(file));
      }
    }
  }
}

}  // namespace
}  // namespace qor
