#pragma once

// What other features share of the training-service link: the connect card
// (the form section's sheet holds it) and its opener of outside addresses.
#include "app/features/intervals/views/intervals_connect_card.h"
