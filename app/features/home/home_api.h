#pragma once

// What other features share of the home screens: the home board's reading
// (the user's team and its division rules), and the rider-league kit that the
// standings pages draw with: the one zone rule, the form squares, the status
// line and text link, and the staggered entrance.
#include "app/features/home/models/home_board_model.h"
#include "app/features/home/models/news_item.h"
// The league news and where it is read, which the news page lists.
#include "app/features/home/services/news_api.h"
#include "app/features/home/views/rl_enter.h"
#include "app/features/home/views/rl_form_squares.h"
#include "app/features/home/views/rl_status_line.h"
#include "app/features/home/views/rl_zone_color.h"
#include "app/features/home/views/league_team_look.h"
#include "app/features/home/views/rl_section.h"
// The phase pill the season overview's hero shows.
#include "app/features/home/views/rl_pill.h"
// The answer buttons ("I can", "I can't") the stage page's header shares.
#include "app/features/home/views/rl_page_title.h"
// The race hero's frame, role box and buttons, and the board's time texts,
// which the ZRL home card draws its hero with.
#include "app/features/home/models/home_board_texts.h"
#include "app/features/home/views/race_hero_frame.h"
