// Shared pieces of the keyword files and the file tools: the token source and its number
// readers, the colormap names, whole-file reading, outputs written through a temporary and the
// report of a file that could not be opened or written.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "meshlib/meshlib.h"
#include "support/support.h"
#include "viewer/viewer_tools.h"

namespace {
// A NUL byte separates tokens too: every token is then a C string, compared and printed whole.
bool separates(char c) { return c == '\0' || std::isspace((unsigned char)c); }
}  // namespace

// Records where each token lies as begin and length, without copying it: "ab  12" gives (0,2) and
// (4,2). The member text is a reference, so the caller's string must outlive this object and stay
// unchanged while tokens are read.
ZubTokens::ZubTokens(const std::string& t) : text(t) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    while (i < n && separates(text[i])) i++;
    if (i >= n) break;
    const size_t b = i;
    while (i < n && !separates(text[i])) i++;
    spans.emplace_back(b, i - b);
  }
}

bool ZubTokens::next(std::string& token, bool* atEnd) {
  if (pos >= spans.size()) return false;
  const auto& s = spans[pos++];
  token.assign(text, s.first, s.second);
  // True only when nothing follows the token, not even a separator: "12" sets it, "12\n" does not.
  if (atEnd) *atEnd = s.first + s.second >= text.size();
  return true;
}

std::string ZubTokens::peek() const {
  return pos < spans.size() ? text.substr(spans[pos].first, spans[pos].second) : std::string();
}

bool ZubTokens::startsLine() const {
  if (pos == 0) return false;
  if (pos == 1) return true;
  // pos is already one past the token last read, so that token is spans[pos - 1] and its
  // predecessor spans[pos - 2]. Only the gap between the two is searched for a line end.
  const size_t from = spans[pos - 2].first + spans[pos - 2].second, to = spans[pos - 1].first;
  for (size_t i = from; i < to; i++)
    if (text[i] == '\n' || text[i] == '\r') return true;
  return false;
}

void zubAppendFormat(std::string& text, const char* format, va_list ap) {
  va_list copy;
  // The measuring call below consumes its argument list, so it gets a copy and ap stays usable for
  // the call that writes.
  va_copy(copy, ap);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n > 0) {
    const size_t at = text.size();
    // vsnprintf also writes a terminating NUL, so the text grows by one byte more than needed and
    // is then cut back: 5 characters grow it by 6, then drop 1.
    text.resize(at + (size_t)n + 1);
    std::vsnprintf(&text[at], (size_t)n + 1, format, ap);
    text.resize(at + (size_t)n);
  }
}

void ZubTokens::say(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  zubAppendFormat(console, format, ap);
  va_end(ap);
}

int lowerCaseToken(char* token) {
  // The cast matters for bytes above 127: tolower is undefined for a negative char value other
  // than EOF.
  for (char* c = token; c && *c; c++) *c = (char)std::tolower((unsigned char)*c);
  return 1;
}

void lowerCaseToken(std::string& token) {
  for (char& c : token) c = (char)std::tolower((unsigned char)c);
}

int readIntValue(const char* keyword, ZubTokens& tokens, int* value) {
  std::string tok;
  if (!tokens.next(tok)) {
    tokens.say("  ## ERROR: Zubel: %s: MISSING INTEGER VALUE \n", keyword);
    return 0;
  }
  // An integer is a whole number by the one reader of them: "12", "-3", "1e3", "2.0"; not
  // "1e-400", which is no whole number though strtod reads it as 0.
  const int whole = zub_ReadWholeInt(tok.c_str(), value);
  // Only 1 is success. A result that is neither 0 nor 1 fails too, but skips the digit fallback,
  // so *value stays as zub_ReadWholeInt left it.
  const bool inRange = whole == 1;
  if (whole == 0) {
    // What the token begins with as decimal digits is stored all the same ("12x" gives 12).
    errno = 0;
    // Where long is wider than int, a number can pass strtol and still not fit, hence the INT_MAX
    // and INT_MIN tests beside ERANGE. On overflow strtol returns the long bound of the right
    // sign, so the sign of lead picks the int bound: "99999999999x" stores INT_MAX.
    const long lead = std::strtol(tok.c_str(), nullptr, 10);
    *value = errno == ERANGE || lead > INT_MAX || lead < INT_MIN ? (lead < 0 ? INT_MIN : INT_MAX) : (int)lead;
  }
  if (!inRange) {
    tokens.say("  ## ERROR: Zubel: %s: ERROR WHILE READING INTEGER VALUE(%s)\n", keyword,
               tok.c_str());
    return 0;
  }
  return 1;
}

int readDoubleValue(const char* keyword, ZubTokens& tokens, double* value) {
  std::string tok;
  if (!tokens.next(tok)) {
    tokens.say("  ## ERROR: Zubel: %s: MISSING DOUBLE VALUE \n", keyword);
    return 0;
  }
  if (!zub_ReadDecimal(tok.c_str(), value)) {
    tokens.say("  ## ERROR: Zubel: %s: ERROR WHILE READING DOUBLE VALUE(%s)\n", keyword,
               tok.c_str());
    return 0;
  }
  return 1;
}

namespace {

template <class Real>
std::string shortestText(Real v) {
  // Handled first because to_chars may add a sign or a payload to a NaN.
  if (std::isnan(v)) return "nan";
  char text[32];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, v);
  // to_chars writes no terminating NUL, so the end pointer gives the length.
  return std::string(text, r.ptr);
}

}  // namespace

std::string zubNumberText(double v) { return shortestText(v); }
// A separate overload keeps the float type: 0.1f gives "0.1", whereas widened to double it would
// give "0.10000000149011612".
std::string zubNumberText(float v) { return shortestText(v); }

std::string zubFixedText(double v) {
  char text[64];
  // Below 1e15 the fixed form is at most 22 characters; it stands where its digits are v's.
  if (std::fabs(v) < 1e15) {
    std::snprintf(text, sizeof text, "%f", v);
    // Six decimals may lose digits: 0.1234567 prints as "0.123457", which reads back as another
    // number, so the shortest form is returned instead. A NaN fails the size test above and also
    // ends there.
    if (std::strtod(text, nullptr) == v) return text;
  }
  return shortestText(v);
}

int readCountValue(const char* keyword, ZubTokens& tokens, int perItem, int* count) {
  if (!readIntValue(keyword, tokens, count)) return 0;
  // The count itself is already read, so remaining() covers only what follows it: 3 items of 4
  // values need 12 tokens. The product is taken in long long because a large count times perItem
  // can overflow int.
  if (*count < 0 || (long long)*count * perItem > (long long)tokens.remaining()) {
    tokens.say("  ## ERROR: Zubel: %s: INVALID COUNT %d\n", keyword, *count);
    return 0;
  }
  return 1;
}

// ---------------------------------------------------------------------------------------------

namespace {

struct ColormapRow {
  const char* name;
  const char* line;
};
// Indexed by the colormap value.
const ColormapRow kColormaps[15] = {
    {"rainbow", "   Rainbow colormap used"},
    {"grayscale", "   Grayscale colormap used"},
    {"coolwarm", "   Coolwarm colormap used"},
    {"magma", "   Magma colormap used"},
    {"inferno", "   Inferno colormap used"},
    {"plasma", "   Plasma colormap used"},
    {"viridis", "   Viridis colormap used"},
    {"jet", "   Jet colormap used"},
    {"cubehelixblue", "   Cubehelix blue colormap used"},
    {"cubehelixbluerev", "   Reverse cubehelix blue colormap used"},
    {"rainbowdesaturated", "   Rainbow desaturated used"},
    {"cfmap_tecplot", "   Cf Map Tecplot used"},
    {"nato1", "   Nato1 colormap used"},
    {"nato2", "   Nato2 colormap used"},
    {"murelwhite", "   Murel white colormap used"},
};

}  // namespace

int zubColormapIndex(const std::string& name) {
  for (int i = 0; i < 15; i++)
    if (name == kColormaps[i].name) return i;
  return -1;
}

const char* zubColormapName(int index) {
  return index >= 0 && index < 15 ? kColormaps[index].name : nullptr;
}

const char* zubColormapLine(int index) {
  return index >= 0 && index < 15 ? kColormaps[index].line : nullptr;
}

// ---------------------------------------------------------------------------------------------

bool zubReadTextFile(const char* name, std::string& text) {
  text.clear();
  if (!name) return false;
  struct stat st;
  // Checked before opening, since opening a FIFO for reading could block, and a directory can be
  // opened on some systems.
  if (stat(name, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  FILE* f = std::fopen(name, "rb");
  if (!f) return false;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  // fread returns 0 at the end and on an error alike; ferror tells them apart and must be asked
  // before fclose. After an error, text keeps the bytes read so far.
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

std::string zubFileFailureText(ZubFileAction action, const char* kind, const char* name,
                               const char* reason) {
  std::string text = std::string(kind ? kind : "") + " File " + (name ? name : "") +
                     (action == ZubFileAction::Open ? " NOT OPENED" : " NOT WRITTEN");
  std::string why = reason ? reason : "";
  while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
  if (!why.empty()) text += "\n" + why;
  return text;
}

ZubSafeOutput::ZubSafeOutput(const std::string& t, int k) : target(t), kind(k) {
  std::string pattern = target + ".XXXXXX";
  // Listed, so that a signal that ends the run removes it.
  const int fd = zub_MakeTemporary(&pattern[0]);
  if (fd < 0) {
    error = errno;
    return;
  }
  // Set only once the file exists, so a non-empty temporary means there is a file to remove.
  temporary = pattern;
  fp = fdopen(fd, "w");
  if (!fp) {
    // Saved before close and the removal, which may change errno.
    error = errno;
    close(fd);
    zub_RemoveTemporary(temporary.c_str());
    temporary.clear();
  }
}

// Does the clean-up when commit() was not called; after commit(), fp is null and temporary empty,
// so nothing is left to do.
ZubSafeOutput::~ZubSafeOutput() {
  if (fp) std::fclose(fp);
  if (!temporary.empty()) zub_RemoveTemporary(temporary.c_str());
}

void ZubSafeOutput::print(const char* format, ...) {
  if (!fp) return;
  va_list ap;
  va_start(ap, format);
  std::vfprintf(fp, format, ap);
  va_end(ap);
}

void ZubSafeOutput::number(double v) {
  if (!fp) return;
  char text[40];
  // One byte of the buffer is held back for the blank added below.
  char* end = std::to_chars(text, text + sizeof text - 1, v).ptr;
  *end++ = ' ';
  std::fwrite(text, 1, (size_t)(end - text), fp);
}

// Can succeed once only: fp is null afterwards, so a second call returns false, and later print
// and number calls do nothing.
bool ZubSafeOutput::commit() {
  if (!fp) return false;
  // Cleared so that an older error is not reported as this one; if a step fails without setting
  // errno, EIO stands in below.
  errno = 0;
  bool ok = std::fflush(fp) == 0 && !std::ferror(fp);
  // fclose comes first in the expression so that the file is closed even when the flush failed.
  ok = (std::fclose(fp) == 0) && ok;
  fp = nullptr;
  shortWrite = !ok;
  // Placed over the target now, or with the other outputs of the thread's open group.
  if (ok && zub_PlaceOutputOf(temporary.c_str(), target.c_str(), kind)) {
    temporary.clear();
    return true;
  }
  // Taken before the temporary is removed, which may overwrite errno.
  error = errno != 0 ? errno : EIO;
  zub_RemoveTemporary(temporary.c_str());
  temporary.clear();
  return false;
}

void zubOutputFailureLines(const ZubSafeOutput& out) {
  if (!out.writeFailed()) std::printf("Error opening file!\n");
  std::printf("  ## ERROR: cannot write %s: %s\n", out.name().c_str(), std::strerror(out.failure() ? out.failure() : EIO));
}

float blendToWhite(float c, float f) {
  const float cf = c * f;
  const float up = cf + 1.0f;
  return up - f;
}
