// The values the view can draw, one check per kind of value, shared by the readers of the state
// files and of the parameter files and by the View panel: a key both files have, or a rotation
// typed into the panel, is taken or refused by the same rule and said in the same words.
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "viewer/viewer_tools.h"

bool zubFloatFinite(double v) { return std::isfinite(v) && std::fabs(v) <= FLT_MAX; }

bool zubTranslationDrawable(double t) { return std::fabs(t) < 16777216.0; }

const char* const kZubTranslationBound = "2^24 = 16777216 sizes of the mesh (the largest side of its box)";

double zubBoxExtent(const double* box, int n) {
  double extent = 0;
  for (int i = 0; i < n; i++) extent = std::fmax(extent, std::fabs(box[i]));
  for (int k = 0; 2 * k + 1 < n; k++) extent = std::fmax(extent, std::fabs(box[2 * k + 1] - box[2 * k]));
  // Not a number, or not finite, is beyond any bound.
  for (int i = 0; i < n; i++)
    if (!std::isfinite(box[i])) return INFINITY;
  return extent;
}

std::string zubNumbersText(const double* v, int n) {
  std::string t;
  for (int i = 0; i < n; i++) t += (i ? " " : "") + zubNumberText(v[i]);
  return t;
}

bool zubAllFloatFinite(const double* v, int n) {
  for (int i = 0; i < n; i++)
    if (!zubFloatFinite(v[i])) return false;
  return true;
}

bool zubRotationIntoRange(double q[4], const char* kept, std::string* line) {
  line->clear();
  const std::string read = zubNumbersText(q, 4);
  double f[4], length = 0;
  if (zubAllFloatFinite(q, 4)) {
    for (int k = 0; k < 4; k++) f[k] = (double)(float)q[k], length += f[k] * f[k];
    length = std::sqrt(length);
  }
  if (!(length > 0) || !std::isfinite(length)) {
    *line = "Rotation " + read + " is not a rotation: " + kept;
    return false;
  }
  // A state file's writer gives each value six decimals: a length that far from 1 was not
  // written by it, and a quaternion of another length turns and stretches the view (and a
  // mouse turn multiplies it again).
  if (std::fabs(length - 1) > 1e-5) {
    for (int k = 0; k < 4; k++) q[k] = (double)(float)(f[k] / length);
    *line = "Rotation " + read + " is not of length 1: " + zubNumbersText(q, 4) + " used";
  }
  return true;
}

bool zubPlaneDrawable(const char* key, const double* read, int n, const double plane[4],
                      const char* kept, std::string* line) {
  line->clear();
  // A normal that single precision keeps as zero is none (1e-46 0 0).
  if (zubAllFloatFinite(read, n) && zubAllFloatFinite(plane, 4) &&
      ((float)plane[0] != 0 || (float)plane[1] != 0 || (float)plane[2] != 0))
    return true;
  *line = std::string(key) + " " + zubNumbersText(read, n) + " is not a plane: " + kept;
  return false;
}

std::string zubWarpBeyondText(double extent) {
  char text[160];
  std::snprintf(text, sizeof text,
                "takes the mesh's box to %.4g (its largest side or farthest coordinate), beyond the %.4g (2^120) "
                "the view draws",
                extent, kZubLargestDrawn);
  return text;
}

bool zubBoxDrawable(const double* box, int n, const char* kept, std::string* line) {
  line->clear();
  if (!(zubBoxExtent(box, n) < kZubLargestDrawn)) {
    *line = "BoundingBox " + zubNumbersText(box, n) + " cannot be drawn: " + kept;
    return false;
  }
  // A pair the wrong way round leaves the scene scaled by a negative side; a whole box that is
  // one point scales it by an infinity: nothing is drawn either way.
  bool inverted = false, sized = false;
  for (int k = 0; 2 * k + 1 < n; k++) {
    inverted = inverted || box[2 * k] > box[2 * k + 1];
    sized = sized || (float)(box[2 * k + 1] - box[2 * k]) > 0;
  }
  if (inverted)
    *line = "BoundingBox " + zubNumbersText(box, n) + " has a minimum above its maximum: " + kept;
  else if (n == 6 && !sized)
    *line = "BoundingBox " + zubNumbersText(box, n) + " has no size: " + kept;
  return line->empty();
}

bool zubLevelsDrawable(const char* key, const double* levels, int n, const char* kept,
                       std::string* line) {
  line->clear();
  if (zubAllFloatFinite(levels, n)) return true;
  *line = std::string(key) + " " + zubNumbersText(levels, n) +
          " has a level that is not a finite number: " + kept;
  return false;
}
