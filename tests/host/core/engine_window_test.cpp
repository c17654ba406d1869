/*
 * Tests the window that hosts the engine's view, from creation through the first frame to closing,
 * with a fake window system and a fake engine. Both fakes write to one shared call log, so the
 * order of steps across the two can be checked. Messages sent through the fake window system show
 * what the engine takes for itself and what goes on to the default handling.
 */
#include "host/core/engine_window.h"

#include "host/core/host_constants.h"
#include "host/core/plugin_registration.h"
#include "tests/host/core/fake_host.h"

#include <gtest/gtest.h>

namespace qor::host {
namespace {

using test::Calls;
using test::FakeEngine;
using test::FakeWindowSystem;
using test::message;

class EngineWindowTest : public ::testing::Test {
 protected:
  // Uses EXPECT_TRUE because GoogleTest's ASSERT macros cannot be used in a function that returns
  // a value.
  WindowHandle create() {
    EXPECT_TRUE(window.create(kWindowTitle, kWindowOrigin, kWindowSize));
    return window.handle();
  }

  // The order of these members matters: the log comes before the fakes that write to it, and the
  // window comes last because it is built on the others and has to be destroyed before them.
  Calls calls;
  FakeWindowSystem windows{calls};
  FakeEngine engine{calls};
  EngineProject project = [] {
    EngineProject p;
    p.entrypointArguments = {"qor://open?route=%2Fmail"};
    return p;
  }();
  EngineWindow window{windows, engine, project};
};

TEST_F(EngineWindowTest, TheViewFillsTheClientAreaAndTheWindowShowsAtTheFirstFrameOnly) {
  const WindowHandle h = create();
  // The same 1264 by 681 returns below as the child's rectangle at 0,0, so the view is created at
  // its final size.
  EXPECT_EQ(engine.createdWidth, 1264);
  EXPECT_EQ(engine.createdHeight, 681);
  EXPECT_EQ(engine.createdProject, project);
  ASSERT_NE(engine.controller, nullptr);
  const WindowHandle view = engine.controller->view;
  EXPECT_EQ(window.childContent(), view);
  EXPECT_EQ(windows.parents.back(), std::make_pair(view, h));
  EXPECT_EQ(windows.moves.back(), std::make_pair(view, Rect{0, 0, 1264, 681}));
  EXPECT_EQ(windows.focused.back(), view);

  // The callback is set before the forced redraw, so a pending frame finds it.
  EXPECT_TRUE(test::inOrder(
      calls, {"create controller", "register " QOR_PLUGIN_URL_LAUNCHER, "set next frame callback", "force redraw"}));
  EXPECT_TRUE(windows.shows.empty());

  engine.controller->drawFrame();
  EXPECT_EQ(windows.shows, std::vector<ShowCommand>{ShowCommand::ShowNormal});
  // A later frame must not show the window again, so the list stays at one entry.
  engine.controller->drawFrame();
  EXPECT_EQ(windows.shows.size(), 1u);
}

TEST_F(EngineWindowTest, PluginsAreRegisteredInOrderAndOnesWithoutARegistrarAreSkipped) {
  // The skipped plugin must not stop the ones after it from being registered.
  engine.pluginsWithoutRegistrar = {QOR_PLUGIN_EMOJI_PICKER};
  create();
  EXPECT_EQ(engine.registered,
            (std::vector<std::string>{QOR_PLUGIN_DEEP_LINKS, QOR_PLUGIN_AUDIO_PLAYBACK, QOR_PLUGIN_FILE_DROP,
                                      QOR_PLUGIN_WEB_VIEW, QOR_PLUGIN_LOCAL_AUTH, QOR_PLUGIN_URL_LAUNCHER}));
}

TEST_F(EngineWindowTest, CreationFailsWithoutAnEngineOrAView) {
  for (auto failure : {FakeEngine::Failure::NoController, FakeEngine::Failure::NoEngine, FakeEngine::Failure::NoView}) {
    engine.failure = failure;
    // A new window for each failure, so nothing is carried over from the one before. No plugin may
    // be registered when creation fails.
    EngineWindow w(windows, engine, project);
    EXPECT_FALSE(w.create(kWindowTitle, kWindowOrigin, kWindowSize));
    EXPECT_TRUE(engine.registered.empty());
  }
}

TEST_F(EngineWindowTest, TheEngineSeesMessagesFirstAndWhatItTakesGoesNoFurther) {
  const WindowHandle h = create();
  // The numbers are the results the fake engine answers with. They differ so that each can be
  // recognised as the result of its own message.
  engine.controller->takes[MessageKind::CopyData] = 1;
  engine.controller->takes[MessageKind::Size] = 7;
  // Creation already moved the view. Without clearing, the check that the taken size message moves
  // nothing would fail.
  windows.moves.clear();

  EXPECT_EQ(windows.send(h, message(MessageKind::CopyData)), 1);
  EXPECT_EQ(windows.send(h, message(MessageKind::Size)), 7);
  EXPECT_TRUE(windows.moves.empty());
  EXPECT_TRUE(windows.defaulted.empty());

  windows.send(h, message(MessageKind::Other));
  EXPECT_EQ(engine.controller->seen.back(), MessageKind::Other);
  EXPECT_EQ(windows.defaulted, std::vector<MessageKind>{MessageKind::Other});
}

TEST_F(EngineWindowTest, AFontChangeReloadsTheSystemFontsThenGoesOn) {
  const WindowHandle h = create();
  // Unlike a message the engine takes, this one causes the reload and still reaches the default
  // handling.
  windows.send(h, message(MessageKind::FontChange));
  EXPECT_EQ(engine.controller->fontReloads, 1);
  EXPECT_EQ(windows.defaulted, std::vector<MessageKind>{MessageKind::FontChange});
}

TEST_F(EngineWindowTest, ClosingDestroysTheControllerAndEndsTheLoop) {
  const WindowHandle h = create();
  window.setQuitOnClose(true);
  windows.send(h, message(MessageKind::Close));
  EXPECT_EQ(engine.liveControllers, 0);
  EXPECT_EQ(window.viewController(), nullptr);
  EXPECT_EQ(windows.quits, std::vector<int>{0});
  // The controller has to go while the window is being destroyed and before the loop is told to
  // quit.
  EXPECT_TRUE(test::inOrder(calls, {"destroy window", "controller destroyed", "post quit"}));
}

TEST_F(EngineWindowTest, CreatingAgainReplacesTheController) {
  create();
  create();
  // A count of 2 would mean that the first controller was left alive beside its replacement.
  EXPECT_EQ(engine.liveControllers, 1);
}

}  // namespace
}  // namespace qor::host
