// The status record writers shared by every call of the mesh library.
#include "meshlib/meshlib.h"

#include <cstdarg>
#include <cstdio>

static void formatInto(char *dst, size_t size, const char *format, va_list args) {
  // vsnprintf truncates to size-1 characters and always terminates.
  if (vsnprintf(dst, size, format, args) < 0) dst[0] = '\0';
}

void setStatusMessage(ZubInt_Status *status, const char *format, ...) {
  if (!status || !format) return;
  va_list args;
  va_start(args, format);
  formatInto(status->msg, sizeof status->msg, format, args);
  va_end(args);
}

void setStatusFileName(ZubInt_Status *status, const char *format, ...) {
  if (!status || !format) return;
  va_list args;
  va_start(args, format);
  formatInto(status->fileName, sizeof status->fileName, format, args);
  va_end(args);
}
