#pragma once

// A window for the filter panel, sheet and division group on virtual time
// with motion reduced, with the taps and reads the tests share.
#include "app/core/theme/qor_accent_theme.h"
#include "app/core/theme/qor_colors.h"
#include "app/core/theme/qor_theme.h"
#include "app/core/widgets/qor_sheet.h"
#include "app/core/widgets/qor_text_line.h"
#include "app/core/widgets/tap_target.h"
#include "lib/ui/reduce_motion.h"
#include "tests/app/features/view_window_fixture.h"
#include "tests/support/harness/test_helpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace qor::test {

class FilterPanelWindowTest : public VirtualTimeTest {
 protected:
  void SetUp() override {
    VirtualTimeTest::SetUp();
    setPlatformReduceMotionForTesting(std::optional<bool>(true));
  }
  void TearDown() override {
    closeWindow();
    QorColors::activate(QorPalette::dark());
    setPlatformReduceMotionForTesting(std::nullopt);
  }

  void openWindow(QSize size) {
    window = std::make_unique<QWidget>();
    window->resize(size);
    window->setAutoFillBackground(true);
    layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    window->show();
    QApplication::setActiveWindow(window.get());
    settle();
  }
  void closeWindow() {
    if (window) {
      if (QorModal* layer = QorModal::topmost(window.get())) {
        layer->close();
        settle();
      }
    }
    window.reset();
    pumpEvents();
  }
  void settle() {
    clock.advance(std::chrono::milliseconds(400));
    for (int i = 0; i < 4; ++i) pumpEvents();
  }

  template <class W = QWidget>
  W* shown(const QString& key) const {
    return findShown<W>(window.get(), key);
  }
  // A tap as the user makes it, on the shown tap target or button of a key.
  void tap(const QString& key) {
    QWidget* w = shown(key);
    ASSERT_NE(w, nullptr) << key.toStdString();
    if (auto* target = qobject_cast<TapTarget*>(w)) {
      ASSERT_TRUE(target->isTappable()) << key.toStdString();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      ASSERT_TRUE(button->isEnabled()) << key.toStdString();
    }
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    settle();
  }
  bool isShown(const QString& key) const { return shown(key) != nullptr; }
  // The count an option row shows; empty when it shows none.
  QString countOf(const QString& key) const {
    QWidget* row = shown(key);
    auto* count = row ? row->findChild<QorTextLine*>(QStringLiteral("option-count")) : nullptr;
    return count && count->isVisible() ? count->text() : QString();
  }
  bool isSelected(const QString& key) const {
    QWidget* row = shown(key);
    return row && row->property("qorSelected").toBool();
  }
  QString lineText(const QString& key) const {
    auto* line = shown<QorTextLine>(key);
    return line ? line->text() : QString();
  }
  // No shown text of `root` runs past its right edge.
  void expectFitsWidth(QWidget* root, const std::string& what) {
    for (QorTextLine* line : root->findChildren<QorTextLine*>()) {
      if (!line->isVisible()) continue;
      EXPECT_LE(line->mapTo(root, QPoint(line->width(), 0)).x(), root->width())
          << what << ": " << line->text().toStdString();
    }
  }
  // Grabs the window in the app's own style for one palette.
  void grabIn(const QorPalette& palette, const QString& png) {
    QorColors::activate(palette);
    QorTheme::apply(QorTheme::forPalette(palette, qorAccentThemes().front()));
    window->update();
    grabAsShownToPng(window.get(), png, [this] { settle(); });
  }

  std::unique_ptr<QWidget> window;
  QVBoxLayout* layout = nullptr;
};

}  // namespace qor::test
