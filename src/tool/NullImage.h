#pragma once
// The surface that paints nothing lives in the platform core.
#include "platform/NullImage.h"
