// Panel actions whose behaviour is not written yet: each slot is declared with the signature
// the panel wiring connects and does nothing, so every control is wired and inert until its
// action is written. A slot moves out of this file when it gets its body.
#include "gui/main_window.h"

