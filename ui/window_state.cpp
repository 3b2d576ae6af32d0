// The window's process-wide record. Owns only its definition; the controller, the
// layouts and the settings store read and write its fields.
#include "ui/window_state.h"

WindowState windowState;
