#pragma once

#include "app/features/home/models/get_started_status.h"

#include <qcoro/qcorotask.h>

namespace qor {

// Where the get-started card reads the rider's progress.
class GetStartedSource {
 public:
  virtual ~GetStartedSource() = default;
  // Fails when any read fails.
  virtual QCoro::Task<GetStartedStatus> load() = 0;
};

// The rider's Zwift ID, the home summary's team, the Discord link, the
// create-team block reason and the Intervals connection, read together.
class SupabaseGetStartedSource final : public GetStartedSource {
 public:
  static SupabaseGetStartedSource& instance();
  QCoro::Task<GetStartedStatus> load() override;
};

// The "Not now" of the optional rows, kept on the device for every user.
class GetStartedDiscordPrefs {
 public:
  virtual ~GetStartedDiscordPrefs() = default;
  virtual QCoro::Task<bool> isDiscordRowHidden() = 0;
  virtual QCoro::Task<> hideDiscordRow() = 0;
};
class IntervalsNudgePrefs {
 public:
  virtual ~IntervalsNudgePrefs() = default;
  virtual QCoro::Task<bool> isGetStartedRowHidden() = 0;
  virtual QCoro::Task<> hideGetStartedRow() = 0;
};

// "get_started.discord.hidden" in the preferences store.
class SharedPrefsGetStartedDiscord final : public GetStartedDiscordPrefs {
 public:
  static SharedPrefsGetStartedDiscord& instance();
  QCoro::Task<bool> isDiscordRowHidden() override;
  QCoro::Task<> hideDiscordRow() override;
};

// "get_started.intervals.hidden" in the preferences store.
class SharedPrefsIntervalsNudge final : public IntervalsNudgePrefs {
 public:
  static SharedPrefsIntervalsNudge& instance();
  QCoro::Task<bool> isGetStartedRowHidden() override;
  QCoro::Task<> hideGetStartedRow() override;
};

}  // namespace qor
