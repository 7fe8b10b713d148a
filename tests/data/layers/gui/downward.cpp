#include "viewer/viewer_shell.h"
// #include "app/app.h" is a comment, not an include
