#pragma once

// What other features may use of the sign-in pages: the form pieces that the
// pages after sign-in (onboarding, say) share with them, so that every page
// of getting in looks and behaves the same.
#include "app/features/auth/views/auth_error_line.h"
#include "app/features/auth/views/auth_form_kit.h"
// The road photo that the onboarding pages stand on.
#include "app/features/auth/views/auth_page_frame.h"
#include "app/features/auth/views/glass_field.h"
// The plain words for a refusal of the auth server (the password change).
#include "app/features/auth/services/auth_error_translator.h"
