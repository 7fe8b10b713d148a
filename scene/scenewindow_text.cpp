// The text of a scene window: the text program with its font handler, and the window labels
// of each frame (frame rate, axis letters, palette ticks, title line, cut-plane equation),
// whose texts and places are computed apart from their drawing.
#include <QOpenGLFunctions_4_0_Core>
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "render/shadercatalogue.h"
#include "scene/zubscenewindow.h"

namespace {

std::string textf(const char* fmt, ...) {
  va_list ap, copy;
  va_start(ap, fmt);
  va_copy(copy, ap);
  const int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string out(n > 0 ? (size_t)n : 0, '\0');
  if (n > 0) std::vsnprintf(&out[0], (size_t)n + 1, fmt, ap);
  va_end(ap);
  return out;
}

constexpr double kTiny = 1e-12;

}  // namespace

std::string zubPlaneEquationText(float a, float b, float c, float d) {
  std::string s = "Eqn: ";
  int n = 0;
  const struct {
    float v;
    const char* letter;
  } terms[] = {{a, "x"}, {b, "y"}, {c, "z"}};
  for (int k = 0; k < 3; k++) {
    const double v = terms[k].v;
    if (!(std::fabs(v) > kTiny)) continue;
    if (n > 0 && v > kTiny) s += " + ";
    if (v < 0) s += " - ";
    if (k == 0) s += " ";
    s += textf("%3.2f", std::fabs(v)) + terms[k].letter + " ";
    n++;
  }
  const double dd = d;
  if (n > 0 && std::fabs(dd) > kTiny) s += dd > kTiny ? " + " : " - ";
  if (n == 0 || std::fabs(dd) > kTiny) s += textf("%3.2f ", std::fabs(dd));
  s += " = 0";
  return s;
}

std::string zubPaletteTickText(float value) { return textf("%1.5lg", (double)value); }

bool ZubSceneWindow::paletteShown() const {
  const bool fieldShown = solExist || ren.JacOn || ren.JacIsoOn || ren.ValOn;
  const bool paletteOfShown = (fieldDisplayOn() && scenePalette) ||
                              ((ren.JacOn || ren.JacIsoOn) && sceneJacPalette) ||
                              (ren.ValOn && sceneValPalette);
  return fieldShown && paletteOfShown && ren.PalOn && (sol || jacExist || valExist);
}

std::string ZubSceneWindow::titleText() const {
  std::string t;
  if (dispTime && solTime > 0) {
    t = solIteration > 0 ? textf("Time: %.3E    Iteration: %d", solTime, solIteration)
                         : textf("Time: %.3E", solTime);
  } else if (fieldDisplayOn()) {
    const char* table = nullptr;
    int i = 0, count = 0;
    if (solLocation == 1) {
      table = verSolNames, i = ithVerSol, count = nbrVerSolNames;
    } else if (solLocation == 2) {
      table = eltSolNames, i = ithEltSol, count = nbrEltSolNames;
    }
    if (table && i >= 1 && i <= count) t = table + (size_t)i * kSolNameSize;
    if (t.empty()) t = " ";
  } else if (ren.JacOn || ren.JacIsoOn) {
    t = jacMode == 2 ? "Minimal Jacobian" : "Normalized Jacobian";
  } else {
    t = valMode == 1 ? "Quality" : "Values";
  }
  if (t.size() > 511) t.resize(511);
  return t;
}

QVector<ZubSceneWindow::WindowLabel> ZubSceneWindow::windowLabels() const {
  QVector<WindowLabel> out;
  const float w = (float)width(), h = (float)height();
  const bool planeShown = useCutPlane && ren.TextOn;
  // The cut-plane equation, right-aligned on the bottom line, reaches the middle of a narrow
  // window: beside it the frame rate takes the line above.
  const float fpsLine = planeShown ? kLabelLineStep * (float)textSize : 0.f;
  if (animateOn)
    out.append({textf("FPS: %2.2f", profiler.getFPS()), Semibold, 0.5f * w, 0.99f * h - fpsLine,
                0.5f, 1.f});
  if (ren.AxisOn) {
    const QMatrix4x4& m = ren.ModelViewMatrix;
    const char* letters[3] = {"x", "y", "z"};
    for (int j = 0; j < 3; j++) {
      const float px = axisU + axisLength * 0.7f * m(0, j);
      const float py = axisV + axisLength * 0.7f * m(1, j);
      out.append({letters[j], Regular, (px + 1.f) * 0.5f * w, (1.f - py) * 0.5f * h, 0.5f, 1.f});
    }
  }
  if (paletteShown()) {
    ZubDrawPalette* p = nullptr;
    if (fieldDisplayOn() && scenePalette)
      p = scenePalette;
    else if ((ren.JacOn || ren.JacIsoOn) && sceneJacPalette)
      p = sceneJacPalette;
    else
      p = sceneValPalette;
    if (p) {
      const bool column = std::fabs(crdValPal[1][0] - crdValPal[0][0]) < 1e-8;
      for (int i = 0; i < 5; i++) {
        const float ax = column ? (crdValPal[0][0] > 0 ? 0.f : 1.f) : (float)(4 - i) / 4.f;
        const float x = (crdValPal[i][0] / 2.f + 0.5f) * w;
        const float y = (1.f - (crdValPal[i][1] / 2.f + 0.5f)) * h;
        out.append({zubPaletteTickText(p->getPal()[i]), Semibold, x, y, ax, 1.f});
      }
      if (!column && fontH) {
        float widths[5], rise = 0;
        for (int i = 0; i < 5; i++) {
          const std::string& text = out[out.size() - 5 + i].text;
          float th;
          measureText(fontH, text, Semibold, 1.f, &widths[i], &th);
          rise = std::max(rise, textRise(fontH, text, Semibold, 1.f));
        }
        float ymin = crdPal[0][1], ymax = crdPal[0][1];
        for (int i = 1; i < 4; i++) {
          ymin = std::min(ymin, crdPal[i][1]);
          ymax = std::max(ymax, crdPal[i][1]);
        }
        fitPaletteRow(out.data() + out.size() - 5, 5, widths, rise,
                      (1.f - (ymax / 2.f + 0.5f)) * h, (1.f - (ymin / 2.f + 0.5f)) * h, w);
      }
    }
  }
  const bool anyField = solExist || ren.JacOn || ren.JacIsoOn || ren.ValOn;
  const bool anyDisplay =
      ren.SolOn != 0 || ren.IsoOn != 0 || ren.JacOn || ren.JacIsoOn || ren.ValOn;
  if (anyField && anyDisplay && ren.TextOn)
    out.append({titleText(), Semibold, 0.01f * w, 0.99f * h, 1.f, 1.f});
  if (planeShown) {
    const QVector4D e = trackBall.getCutPlane();
    out.append({zubPlaneEquationText(e[0], e[1], e[2], e[3]), Semibold, 0.99f * w, 0.99f * h,
                0.f, 1.f});
  }
  return out;
}

void ZubSceneWindow::fitPaletteRow(WindowLabel* row, int n, const float* widths, float rise,
                                   float barTop, float barBottom, float windowWidth) {
  // The largest scale, at most 1, at which every label stays inside the window and two
  // neighbours keep their gap. A label reaches (1 - anchorX) of its width left of its place
  // and anchorX of it right.
  float scale = 1.f;
  auto limit = [&scale](float room, float reach) {
    if (reach > 0) scale = std::min(scale, std::max(room, 0.f) / reach);
  };
  for (int i = 0; i < n; i++) {
    const WindowLabel& l = row[i];
    limit(l.x, (1.f - l.anchorX) * widths[i]);
    limit(windowWidth - l.x, l.anchorX * widths[i]);
    if (i + 1 < n && row[i + 1].x > l.x)
      limit(row[i + 1].x - l.x - kPaletteLabelGap,
            l.anchorX * widths[i] + (1.f - row[i + 1].anchorX) * widths[i + 1]);
  }
  // Below the bar the baselines go down until the texts' tops clear it; above it they go up
  // until they stand clear of it (the labels' characters do not reach below the baseline).
  for (int i = 0; i < n; i++) {
    WindowLabel& l = row[i];
    l.scale = scale;
    if (l.y > barBottom)
      l.y = std::max(l.y, barBottom + kPaletteBarGap + scale * rise);
    else if (l.y < barTop)
      l.y = std::min(l.y, barTop - kPaletteBarGap);
  }
}

void ZubSceneWindow::prepareText() {
  if (textShaCompiled || !glFunc) return;
  // The text program keeps the compile options it has: it reads none of them.
  const ZubShaderProgramDesc* desc = zubFindShaderProgram("TextSha");
  if (!desc || !textSha.checkGLfunc()) return;
  zubCompileShaderProgram(textSha, *desc, textSha.getOptions());
  textShaCompiled = true;
  if (fontH) {
    releaseFontHandler(glFunc, fontH);
    delete fontH;
  }
  fontH = new fontHandler();
  initFreeType(glFunc, fontH, textSize);
}

void ZubSceneWindow::displayWindowLabels() {
  // The labels carry no identifiers: in the identifier render they would hide the entities
  // under them.
  if (pickingOn || !glFunc) return;
  // The palette's tick labels are placed by the size of their glyphs: make them first.
  if (paletteShown()) prepareText();
  const QVector<WindowLabel> labels = windowLabels();
  if (labels.isEmpty()) return;
  QMatrix4x4 ortho;
  ortho.ortho(0.f, (float)width(), (float)height(), 0.f, -1.f, 1.f);
  const float c = 0.05f + 0.9f * (ren.BlackBackgroundOn ? 1.f : 0.f);
  for (const WindowLabel& l : labels) {
    prepareText();
    textSha.use();
    textSha.setUniform("ortho", ortho);
    textSha.setUniform("writecolor", c, c, c);
    textSha.setUniform("fronttext", true);
    textSha.setUniform("sampletext", false);
    textSha.setUniform("text", 2);
    render2DWindowText(glFunc, fontH, l.text, l.font, l.x, l.y, l.scale, l.anchorX, l.anchorY);
  }
}
