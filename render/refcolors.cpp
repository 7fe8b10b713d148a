// Reference colours: a user table when one is given, otherwise 39 built-in colours that
// repeat every 39 references.
#include <climits>
#include <cstdio>

#include "render/render.h"

namespace {

// The row count must match the modulus 39 used in the lookup below.
const unsigned char kBuiltinColors[39][3] = {
    {40, 160, 120},  {205, 55, 0},    {124, 252, 0},   {120, 120, 120}, {255, 215, 0},
    {238, 130, 238}, {205, 200, 177}, {40, 40, 120},   {46, 139, 87},   {255, 0, 0},
    {255, 0, 255},   {69, 139, 116},  {255, 140, 0},   {210, 180, 40},  {152, 251, 152},
    {30, 144, 255},  {255, 105, 180}, {139, 134, 78},  {0, 0, 255},     {34, 139, 34},
    {219, 0, 115},   {102, 205, 170}, {0, 128, 128},   {201, 148, 227}, {95, 158, 160},
    {219, 112, 147}, {0, 0, 128},     {255, 182, 193}, {143, 188, 143}, {0, 191, 255},
    {153, 50, 204},  {188, 143, 143}, {47, 79, 79},    {255, 127, 80},  {100, 149, 237},
    {128, 128, 0},   {250, 128, 114}, {75, 0, 130},    {210, 105, 30},
};

}  // namespace

// Writes three floats to rgb. The sign of ref is ignored, and factor acts on the built-in colours
// only: a user table is returned unblended.
void zubcolor_diffuseMaterial(int ref, float* rgb, float factor, ZubRefColorOptions opt) {
  // |ref| in 64 bits: the most negative int has no positive int counterpart.
  const long long absRef = ref < 0 ? -(long long)ref : (long long)ref;
  if (opt.nbrCol > 0 && opt.rgb) {
    // With nbrCol 4, ref -6 gives 6 % 4 = 2, so bytes 6 to 8 of the table are read.
    const long long i = absRef % opt.nbrCol;
    for (int c = 0; c < 3; c++) rgb[c] = (float)opt.rgb[3 * i + c] / 255.f;
    return;
  }
  float base[3];
  if (ref == INT_MIN) {
    std::fprintf(stderr, " ###WARNING COLOR FOR REF %d\n", ref);
    base[0] = 40.f / 255.f;
    base[1] = 80.f / 255.f;
    base[2] = 120.f / 255.f;
  } else {
    // Refs 1, -1 and 40 all give row 1, {205, 55, 0}.
    const unsigned char* col = kBuiltinColors[absRef % 39];
    for (int c = 0; c < 3; c++) base[c] = (float)col[c] / 255.f;
  }
  // Blends towards white: factor 1 keeps the colour, 0 gives pure white, and 0.5 turns a component
  // of 0.2 into 0.6.
  for (int c = 0; c < 3; c++) rgb[c] = base[c] * factor + 1.f - factor;
}
