#pragma once

// The Material icons the journey draws with.
namespace qor::journey_icon {
constexpr char16_t kBike = 0xe52f;         // directions_bike
constexpr char16_t kLeaderboard = 0xe801;  // poll
constexpr char16_t kRoute = 0xe922;        // timeline
constexpr char16_t kCheckCircle = 0xe86c;  // check_circle
constexpr char16_t kNextCircle = 0xe038;   // play_circle_filled
constexpr char16_t kRadio = 0xe836;        // radio_button_unchecked
constexpr char16_t kLock = 0xe899;         // lock_outline
constexpr char16_t kClock = 0xe8b5;        // schedule
constexpr char16_t kRedo = 0xe15a;         // redo
constexpr char16_t kBook = 0xe865;         // book
constexpr char16_t kShield = 0xe32a;       // security
constexpr char16_t kCloudOff = 0xe2c1;     // cloud_off
constexpr char16_t kInfo = 0xe88e;         // info
constexpr char16_t kReplay = 0xe042;       // replay
constexpr char16_t kHelp = 0xe8fd;         // help_outline
constexpr char16_t kCheck = 0xe5ca;        // check
constexpr char16_t kExpandLess = 0xe5ce;   // expand_less
constexpr char16_t kExpandMore = 0xe5cf;   // expand_more
}  // namespace qor::journey_icon
