#pragma once

// The About panel's delay-history text (six sections, plain text).
const char* delayHistoryText();
