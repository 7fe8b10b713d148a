// ZubRenderOption: the display options of one scene window, a plain value copied into the
// uniform setters and the GPU buffers. It lives with the buffers that read it; the scene
// window owns one (member `ren`).
#pragma once

#include <QMatrix4x4>
#include <cstdint>
#include <limits>

#include "render/zubtables.h"

struct ZubRenderOption {
  QMatrix4x4 ModelViewMatrix;
  QMatrix4x4 ProjectionMatrix;
  QMatrix4x4 ViewportMatrix;
  QMatrix4x4 CutPlaneMatrix;
  // Rendering words of faces and edges: bit 0 a flag kept by every change, bits 1-3 the mode
  // (0 off, 1 back, 2 ref, 3 grey). State files store the whole word (7 = grey, flag set).
  uint32_t RenMod = 7;
  uint32_t RenEdgMod = 7;
  bool LineOn = true;
  bool TransOn = false;
  bool TransDepthOn = false;
  bool TessOn = false;
  bool MetOn = false;
  bool JacOn = false;
  bool JacIsoOn = false;
  bool ValOn = false;
  bool PalOn = true;
  bool CutOn = true;
  bool CADBox = false;
  bool TextOn = true;
  bool CheckInOut = false;
  bool DiscardUnPicked = false;
  bool ShowNumberOn = true;
  int8_t ShaMod = 0;  // 0 usual, 1 Phong, 2 toon, 3 none
  int IsoOn = 0;
  int SolOn = 0;
  bool LineSurfOn = true;
  bool HideSurfOn = false;
  bool HideVolOn = false;
  bool AxisOn = false;
  bool PickedNormalsOn = false;
  bool LogSolOn = false;
  bool CutoffBelowOn = false;
  bool CutoffAboveOn = false;
  double CutoffBelowVal = -std::numeric_limits<double>::infinity();
  double CutoffAboveVal = std::numeric_limits<double>::infinity();
  bool HideSolSurfOn = false;
  bool HideSolVolOn = false;
  float Shrink = 1.0f;
  int ShrinkMod = 0;
  float WireSiz = 0.25f;
  float IsoSiz = 0.75f;
  float PointSize = 8.0f;
  int8_t TessLevel = 4;
  float Opacity = 0.3f;
  bool BlackBackgroundOn = false;
  double RGBsignature[3] = {0.85, 0.85, 0.85};
  bool EdgeOn = false;
  bool CornerOn = false;
  bool VerFilSolOn = true;
  bool EllipsoidsMetrixOn = false;
  bool PolygonNormalOn = true;
  bool DrawAllNormalsOn = false;
  bool DrawVerNormalsOn = false;
  ZubRefColorOptions RefColor = {0, nullptr};  // shared by every copy, released by none

  int getFaceRendering() const { return (int)((RenMod >> 1) & 7u); }
  int getEdgeRendering() const { return (int)((RenEdgMod >> 1) & 7u); }
  void setFaceRendering(int m) { RenMod = (RenMod & ~14u) | (((uint32_t)m & 7u) << 1); }
  void setEdgeRendering(int m) { RenEdgMod = (RenEdgMod & ~14u) | (((uint32_t)m & 7u) << 1); }
};
