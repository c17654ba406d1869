#pragma once

// What other features share of the training-service link: the connect card
// (the form section's sheet holds it) and its opener of outside addresses, and
// the painted charts of training days (the CV's training summary).
#include "app/features/intervals/views/intervals_connect_card.h"
#include "app/features/intervals/views/training_charts.h"
