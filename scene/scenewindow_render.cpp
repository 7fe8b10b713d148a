// The render loop: frame set-up, then a fixed order of passes over the registry, each with
// its program compiled on first use. The identifier render of the picking is this same loop
// run with pickingOn set.
#include <QOpenGLContext>
#include <QOpenGLFunctions_4_0_Core>
#include <algorithm>
#include <iostream>

#include "scene/zubscenewindow.h"

void ZubSceneWindow::render(QPainter*) { render(); }

void ZubSceneWindow::toggleBackgroundColor() {
  if (!glFunc) return;
  const float c = ren.BlackBackgroundOn ? 0.f : 1.f;
  glFunc->glClearColor(c, c, c, 0.f);
}

void ZubSceneWindow::drawWireObject(int kind, int refColor) {
  const QList<ZubDrawObject*> objects = objectsOf(kind);
  if (objects.isEmpty()) return;
  ZubDrawObject* o = objects.first();
  clipSha.use();
  setUniformVariables(clipSha);
  if (kind == 31)
    attachDataBoundingBox(o, bbox);
  else
    attachDataCutPlane(o, bbox, trackBall.getCutPlane());
  float rgb[3];
  zubcolor_diffuseMaterial(refColor, rgb, 1.f, ZubRefColorOptions{0, nullptr});
  clipSha.use();
  clipSha.setUniform("Material.Kd", rgb[0], rgb[1], rgb[2]);
  setUniformVariables(clipSha, o);
  const double r = pixelRatio();
  const float s = r == 1.0 ? 2.f : (float)r;
  clipSha.setUniform("WIN_SCALE", QVector2D((float)width() / s, (float)height() / s));
  clipSha.setUniform("THICKNESS", (float)((double)(ren.WireSiz * 3.f) * r));
  clipSha.setUniform("PickingEdge", 0);
  drawObject(o, clipSha);
}

void ZubSceneWindow::drawPointPass(int kind, GLSLProgram& prog, bool& compiled,
                                   const char* progName, const QVector3D& kd,
                                   bool recordPicking) {
  const QList<ZubDrawObject*> objects = objectsOf(kind);
  for (ZubDrawObject* o : objects) {
    // Vertex objects get their identifier range here (the point buffer draws plainly): a range
    // of their own, so that vertex 0 is not the background and the next object's identifiers
    // start after the last vertex.
    int base = 0;
    if (recordPicking) {
      base = basePicking;
      pickArray.append(qMakePair(base, o));
      basePicking += std::max(0, o->getNbrEnt());
    } else if (pickingOn) {
      continue;  // points without identifiers stay out of the identifier render
    }
    if (kind == 0 && !disPnt) continue;
    compileOnNeed(prog, compiled, progName, false);
    prog.use();
    setPointsUniformVariables(ren, prog);
    prog.setUniform("BasePicking", base);
    prog.setUniform("Material.Kd", kd);
    prog.setUniform("PointSize", (float)(ren.PointSize * pixelRatio()));
    drawObject(o, prog);
  }
}

void ZubSceneWindow::drawPerObjectPass(int kind, GLSLProgram& prog, bool ridges) {
  for (ZubDrawObject* o : objectsOf(kind)) {
    auto it = objectBuffers.constFind(o);
    if (it == objectBuffers.constEnd() || !it.value()) {
      std::cout << " warning : no attachData to object of type " << ZubDrawTyp2Str(o->getTyp())
                << " with ref " << o->getRef() << std::endl;
      continue;
    }
    if (it.value()->getNbrEnt() <= 0) continue;
    prog.use();
    if (ridges) {
      setRidgesUniformVariables(ren, prog);
    } else {
      setUniformVariables(prog);
      setUniformVariables(prog, o);
    }
    drawObject(o, prog);
  }
}

void ZubSceneWindow::render() {
  updateMenuWidgets();
  // The panels' refresh runs the slots of the controls it changes, and those hand the change
  // on to the linked windows, whose frames and uploads make their own contexts current: the
  // rest of this frame would be drawn into another window's buffers, and this window would
  // show an empty view.
  if (QOpenGLContext::currentContext() != getOpenGLContext()) updateContext();
  updateScaling(bbox);
  const double r = pixelRatio();
  if (glFunc) glFunc->glViewport(0, 0, (int)(width() * r), (int)(height() * r));
  trackBall.resizeViewport(width(), height());
  if (welcomePending && windowIndex == 1) {
    welcome();
    welcomePending = false;
  }
  sol = solExist;
  if (!glFunc) {
    iniOpenGLProgs();
    if (!glFunc) return;
    glFunc->glViewport(0, 0, (int)(width() * r), (int)(height() * r));
  }
  QOpenGLFunctions_4_0_Core* gl = glFunc;
  if (pickingOn)
    gl->glClearColor(0.f, 0.f, 0.f, 0.f);
  else
    toggleBackgroundColor();
  gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  setMatrices();
  clipActive = false;
  basePicking = 1;
  pickArray.clear();

  // 1. palette bars
  // Palette bar, box and cut-plane outline carry no identifiers: none in the identifier render.
  if (!pickingOn && paletteShown()) {
    compileOnNeed(palSha, palShaCompiled, "PalSha", false);
    for (ZubDrawObject* o : objectsOf(33)) {
      palSha.use();
      palSha.setUniform("Line.Width", (float)(2 * r));
      palSha.setUniform("Line.Color", 0.f, 0.f, 0.f, 1.f);
      drawObject(o, palSha);
    }
  }
  // 2. bounding box
  if (showBbox && !pickingOn) {
    compileOnNeed(clipSha, clipShaCompiled, "ClipSha", false);
    drawWireObject(31, 3);
  }
  // 3. vector arrows
  drawVecArrowsOverlay();
  // 4. cut-plane block
  const int faceMode = ren.getFaceRendering();
  const bool offset = faceMode == 2 || faceMode == 0 || ren.HideSolSurfOn || ren.HideSolVolOn;
  if (useCutPlane) {
    if (offset) {
      gl->glEnable(GL_POLYGON_OFFSET_FILL);
      gl->glPolygonOffset(1.0f, 1.0f);
    }
    compileOnNeed(clipSha, clipShaCompiled, "ClipSha", false);
    if (!pickingOn && ren.CutOn && trackBall.mode == 2 && hasObjects(30))
      drawWireObject(30, 6);
    if (trackBall.mode == 1) {
      compileDrawPkTriangles(40, 1, p1TriSha, p1TriShaCompiled);
      compileDrawPkTriangles(41, 2, p2TriSha, p2TriShaCompiled);
      compileDrawPkTriangles(42, 3, p3TriSha, p3TriShaCompiled);
      compileDrawPkTriangles(43, 4, p4TriSha, p4TriShaCompiled);
      compileDrawQkQuadrilaterals(44, 1, q1QuaSha, q1QuaShaCompiled);
      compileDrawQkQuadrilaterals(45, 2, q2QuaSha, q2QuaShaCompiled);
      compileDrawQkQuadrilaterals(46, 3, q3QuaSha, q3QuaShaCompiled);
      compileDrawQkQuadrilaterals(47, 4, q4QuaSha, q4QuaShaCompiled);
      if (hasObjects(84)) {
        compileOnNeed(polyhedraSha, polyhedraShaCompiled, "PolyhedraSha", true);
        drawPerObjectPass(84, polyhedraSha, false);
      }
    }
    if (offset) gl->glDisable(GL_POLYGON_OFFSET_FILL);
  }
  // 5-9. overlays of the mesh viewer; they carry no identifiers, so none of them draws in the
  // identifier render (where their colours would read as identifiers)
  drawVertexOverlays();
  if (ren.AxisOn && !pickingOn) {
    compileOnNeed(axisSha, axisShaCompiled, "AxisSha", false);
    displayAxis(axisSha);
  }
  drawNormalsOverlay();
  if (ren.CADBox && !pickingOn) {
    compileOnNeed(cadBoxSha, cadBoxShaCompiled, "CADBoxSha", false);
    showBoxCAD(cadBoxSha);
  }
  // 10-11. scene centre and corners
  drawPointPass(10, scnSha, scnShaCompiled, "ScnSha", QVector3D(0.f, 0.f, 0.f), false);
  if (ren.CornerOn)
    drawPointPass(1, crnSha, crnShaCompiled, "CrnSha", QVector3D(1.0f, 0.64f, 0.0f), false);
  // 12-18. clipped points, ridges and edges
  if (useCutPlane) setClip(true);
  {
    float rgb[3];
    zubcolor_diffuseMaterial(1, rgb, 1.f, ZubRefColorOptions{0, nullptr});
    drawPointPass(0, pntSha, pntShaCompiled, "PntSha", QVector3D(rgb[0], rgb[1], rgb[2]), true);
  }
  if (hasObjects(0) && !pickingOn) {
    compileOnNeed(pntPickSha, pntPickShaCompiled, "PntPickSha", false);
    displayVertexPicked(pntPickSha);
  }
  if (ren.CornerOn && hasObjects(2)) {
    compileOnNeed(ridSha, ridShaCompiled, "RidSha", false);
    drawPerObjectPass(2, ridSha, true);
  }
  if (ren.EdgeOn) {
    compileDrawPkEdges(3, 1, edgSha, edgShaCompiled);
    compileDrawPkEdges(4, 2, p2EdgSha, p2EdgShaCompiled);
    compileDrawPkEdges(5, 3, p3EdgSha, p3EdgShaCompiled);
    compileDrawPkEdges(36, 4, p4EdgSha, p4EdgShaCompiled);
  }
  setHighLightAllCustom();
  if (useCutPlane) setClip(false);
  // 19-20. custom objects, never cut
  compileDrawPkTriangles(69, 1, p1CustomTriSha, p1CustomTriShaCompiled);
  compileDrawPkTriangles(70, 2, p2CustomTriSha, p2CustomTriShaCompiled);
  compileDrawPkTriangles(71, 3, p3CustomTriSha, p3CustomTriShaCompiled);
  compileDrawPkTriangles(72, 4, p4CustomTriSha, p4CustomTriShaCompiled);
  compileDrawQkQuadrilaterals(73, 1, q1CustomQuaSha, q1CustomQuaShaCompiled);
  compileDrawQkQuadrilaterals(74, 2, q2CustomQuaSha, q2CustomQuaShaCompiled);
  compileDrawQkQuadrilaterals(75, 3, q3CustomQuaSha, q3CustomQuaShaCompiled);
  compileDrawQkQuadrilaterals(76, 4, q4CustomQuaSha, q4CustomQuaShaCompiled);
  compileDrawPkEdges(77, 1, edgSha, edgShaCompiled);
  compileDrawPkEdges(78, 2, p2EdgSha, p2EdgShaCompiled);
  compileDrawPkEdges(79, 3, p3EdgSha, p3EdgShaCompiled);
  compileDrawPkEdges(80, 4, p4EdgSha, p4EdgShaCompiled);
  if (ren.VerFilSolOn)
    drawPointPass(68, pntCustomSha, pntCustomShaCompiled, "PntCustomSha",
                  QVector3D(0.46f, 0.0f, 0.78f), false);
  // 21-26. faces, polygons and patches
  if (useCutPlane) setClip(true);
  compileDrawPkTriangles(7, 1, p1TriSha, p1TriShaCompiled);
  compileDrawPkTriangles(8, 2, p2TriSha, p2TriShaCompiled);
  compileDrawPkTriangles(9, 3, p3TriSha, p3TriShaCompiled);
  compileDrawPkTriangles(37, 4, p4TriSha, p4TriShaCompiled);
  compileDrawQkQuadrilaterals(11, 1, q1QuaSha, q1QuaShaCompiled);
  compileDrawQkQuadrilaterals(12, 2, q2QuaSha, q2QuaShaCompiled);
  compileDrawQkQuadrilaterals(13, 3, q3QuaSha, q3QuaShaCompiled);
  compileDrawQkQuadrilaterals(38, 4, q4QuaSha, q4QuaShaCompiled);
  compileDrawPkTriangles(49, 1, p1SrfTriSha, p1SrfTriShaCompiled);
  compileDrawPkTriangles(50, 2, p2TriSha, p2TriShaCompiled);
  compileDrawPkTriangles(51, 3, p3TriSha, p3TriShaCompiled);
  compileDrawPkTriangles(52, 4, p4TriSha, p4TriShaCompiled);
  compileDrawQkQuadrilaterals(53, 1, q1QuaSha, q1QuaShaCompiled);
  compileDrawQkQuadrilaterals(54, 2, q2QuaSha, q2QuaShaCompiled);
  compileDrawQkQuadrilaterals(55, 3, q3QuaSha, q3QuaShaCompiled);
  compileDrawQkQuadrilaterals(56, 4, q4QuaSha, q4QuaShaCompiled);
  compileDrawPkTriangles(57, 1, p1SrfTriSha, p1SrfTriShaCompiled);
  compileDrawPkTriangles(58, 2, p2TriSha, p2TriShaCompiled);
  compileDrawPkTriangles(59, 3, p3TriSha, p3TriShaCompiled);
  compileDrawPkTriangles(60, 4, p4TriSha, p4TriShaCompiled);
  compileDrawQkQuadrilaterals(61, 1, q1QuaSha, q1QuaShaCompiled);
  compileDrawQkQuadrilaterals(62, 2, q2QuaSha, q2QuaShaCompiled);
  compileDrawQkQuadrilaterals(63, 3, q3QuaSha, q3QuaShaCompiled);
  compileDrawQkQuadrilaterals(64, 4, q4QuaSha, q4QuaShaCompiled);
  if (hasObjects(83) || hasObjects(81)) {
    compileOnNeed(polygonSha, polygonShaCompiled, "PolygonSha", true);
    // The crossed polyhedra were drawn whole in the cut-plane block, their own triangles over
    // the boundary polygons they lie on: the polygons are pushed back behind them, so that one
    // of the two shows there instead of both fighting in depth. (Under the offset rule the
    // polyhedra were pushed back instead, and the polygons show.)
    const bool behind = useCutPlane && trackBall.mode == 1 && hasObjects(84) && !offset;
    if (behind) {
      gl->glEnable(GL_POLYGON_OFFSET_FILL);
      gl->glPolygonOffset(1.0f, 1.0f);
    }
    drawPerObjectPass(83, polygonSha, false);
    if (behind) gl->glDisable(GL_POLYGON_OFFSET_FILL);
    drawPerObjectPass(81, polygonSha, false);
  }
  if (hasObjects(34)) {
    compileOnNeed(patSha, patShaCompiled, "PatSha", false);
    for (ZubDrawObject* o : objectsOf(34)) {
      patSha.use();
      setPatchUniformVariables(ren, patSha);
      setUniformVariables(patSha, o);
      drawObject(o, patSha);
    }
  }
  if (useCutPlane) setClip(false);
  // 27-28. labels, then the end of the frame
  displayWindowLabels();
  takePendingScreenshot();
  gl->glFinish();
  frameCount++;
}
