// The panel wiring: every control of the tool windows tied to the main window's slot that acts
// for it, as one table of rows (control, Qt signal, slot) walked by connectButton() and
// disconnectButton(). Check boxes, spin boxes and sliders are wired on their change signals,
// which code changes fire too (a propagation that sets a linked window's check box runs that
// window's own slot); combo boxes, buttons and line edits on user-action signals, which code
// changes do not fire. The two capping check boxes are wired on clicked(bool) for the same
// reason. Signatures are written as Qt's string form takes them ("const int" normalises to
// "int").
#include <QByteArray>

#include "gui/main_window.h"
#include "gui/qzubwidgets.h"
#include "gui/range_slider.h"

// Builds one brace initializer for a ZubPanelConnection. The control token is used twice, as the
// pointer expression and, through #control, as its own name in text, so the two cannot drift
// apart: ROW(solBox, "stateChanged(int)", "setSolButton(int)") becomes {solBox,
// "stateChanged(int)", "setSolButton(int)", "solBox"}. The order must stay that of the struct's
// members, since nothing is matched by name. Signatures go in bare, without the code digit that
// Qt's own macros add, because signalCode() and slotCode() put it on later. They are plain
// strings, so the compiler does not check them: a misspelt slot still builds and only shows when
// Qt tries to connect it.
#define ROW(control, signal, slot) {control, signal, slot, #control}

// The table is built afresh on every call from the control pointers the window holds at that
// moment, and the caller gets its own vector. So the controls must have been created before the
// first call, and a pointer changed between two calls gives two different tables. Nothing is
// connected here; the method only describes the links, which is why it can be const. Because
// connectButton() and disconnectButton() both read this one list, a control added here is both
// wired and unwired with no second place to edit.
std::vector<ZubPanelConnection> ZubMeshViewerWidget::panelConnections() const
{
  // Several controls may share a slot: the nine defPlaneP… edits all run validdefPlane(), and
  // PalOnBox and PalOnStateBox both run setPalOn(int), which gets the new state but not which box
  // sent it. One control may also have several rows, as viewNearFarSlider has for its two ends. A
  // slot may take fewer arguments than its signal, never more or different ones: curSolBox sends
  // an index that setcurSol() does not receive. Repeating a row would run its slot twice per
  // signal. For line edits, editingFinished() also comes when the focus leaves the box,
  // returnPressed() only on Enter.
  return {
      // Preferences (17)
      ROW(solBox, "stateChanged(int)", "setSolButton(int)"),
      ROW(angBox, "stateChanged(int)", "setAngButton(int)"),
      ROW(scrollBox, "stateChanged(int)", "setScrollButton(int)"),
      ROW(axisBox, "stateChanged(int)", "setAxisButton(int)"),
      ROW(metBox, "stateChanged(int)", "setMetButton(int)"),
      ROW(propKeysBox, "stateChanged(int)", "setPropKeysButton(int)"),
      ROW(propSolBox, "stateChanged(int)", "setPropSolButton(int)"),
      ROW(propViewsBox, "stateChanged(int)", "setPropViewsButton(int)"),
      ROW(propClipBox, "stateChanged(int)", "setPropClipButton(int)"),
      ROW(propPickBox, "stateChanged(int)", "setPropPickButton(int)"),
      ROW(propCentBox, "stateChanged(int)", "setPropCentButton(int)"),
      ROW(propBbBox, "stateChanged(int)", "setPropBbButton(int)"),
      ROW(ellipsMetPrefBox, "stateChanged(int)", "setellipsMetButton(int)"),
      ROW(renumInfoBox, "stateChanged(int)", "setrenumButton(int)"),
      ROW(verEltBox, "stateChanged(int)", "setVerEltButton(int)"),
      ROW(disTimeBox, "stateChanged(int)", "setDisplayTime(int)"),
      ROW(sizeTextBox, "activated(const int)", "setSizeText(const int)"),

      // Cut Plane Visualization (26)
      ROW(dispBox, "stateChanged(int)", "setDisplayPlane(int)"),
      ROW(disbBox, "stateChanged(int)", "setDisplayBox(int)"),
      ROW(distBox, "stateChanged(int)", "setDisplayText(int)"),
      ROW(invBox, "stateChanged(int)", "setInversePlane(int)"),
      ROW(cutBox, "clicked(bool)", "setCapping(bool)"),
      ROW(xyzBox, "activated(int)", "setDefaultPlanes(int)"),
      ROW(aEdi, "editingFinished()", "setParameters()"),
      ROW(bEdi, "editingFinished()", "setParameters()"),
      ROW(cEdi, "editingFinished()", "setParameters()"),
      ROW(dEdi, "editingFinished()", "setParameters()"),
      ROW(defPlaneP1XEdi, "returnPressed()", "validdefPlane()"),
      ROW(defPlaneP1YEdi, "returnPressed()", "validdefPlane()"),
      ROW(defPlaneP1ZEdi, "returnPressed()", "validdefPlane()"),
      ROW(defPlaneP2XEdi, "returnPressed()", "validdefPlane()"),
      ROW(defPlaneP2YEdi, "returnPressed()", "validdefPlane()"),
      ROW(defPlaneP2ZEdi, "returnPressed()", "validdefPlane()"),
      ROW(defPlaneP3XEdi, "returnPressed()", "validdefPlane()"),
      ROW(defPlaneP3YEdi, "returnPressed()", "validdefPlane()"),
      ROW(defPlaneP3ZEdi, "returnPressed()", "validdefPlane()"),
      ROW(updBox, "clicked()", "setUpdateClip()"),
      ROW(resBox, "clicked()", "resetWidgetClip()"),
      ROW(centpBox, "clicked()", "setCenterPickedPlane()"),
      ROW(defPlaneP1FillBox, "clicked()", "defPlaneP1FillPicked()"),
      ROW(defPlaneP2FillBox, "clicked()", "defPlaneP2FillPicked()"),
      ROW(defPlaneP3FillBox, "clicked()", "defPlaneP3FillPicked()"),
      ROW(defPlaneGenerateBox, "clicked()", "defPlaneGenerate()"),

      // Options State Manager (47)
      ROW(UseCutPlaneBox, "stateChanged(int)", "setUseCutPlane(int)"),
      ROW(ShowCutBox, "stateChanged(int)", "setShowCut(int)"),
      ROW(PalOnStateBox, "stateChanged(int)", "setPalOn(int)"),
      ROW(TextOnBox, "stateChanged(int)", "setTextOn(int)"),
      ROW(LineOnStateBox, "stateChanged(int)", "setLineOnState(int)"),
      ROW(EdgeOnStateBox, "stateChanged(int)", "setEdgeOnState(int)"),
      ROW(TessOnStateBox, "stateChanged(int)", "setTessOnState(int)"),
      ROW(LineSurfOnStateBox, "stateChanged(int)", "setLineSurfOnState(int)"),
      ROW(HideSurfOnStateBox, "stateChanged(int)", "setHideSurfOnState(int)"),
      ROW(CutoffAboveOnStateBox, "stateChanged(int)", "setCutoffStateAboveOn(int)"),
      ROW(CutoffBelowOnStateBox, "stateChanged(int)", "setCutoffStateBelowOn(int)"),
      ROW(TransOnStateBox, "stateChanged(int)", "setTransOnState(int)"),
      ROW(UsePalStateBox, "stateChanged(int)", "setUseStatePalette(int)"),
      ROW(HideSolSurfOnStateBox, "stateChanged(int)", "setHideSolSurfStateOn(int)"),
      ROW(HideSolVolOnStateBox, "stateChanged(int)", "setHideSolVolStateOn(int)"),
      ROW(CappingStateBox, "clicked(bool)", "setCapping(bool)"),
      ROW(SolOnStateBox, "activated(const int)", "setSolOn(int)"),
      ROW(IsoOnStateBox, "activated(const int)", "setIsoOn(int)"),
      ROW(ithSolStateBox, "activated(const int)", "setithSol(const int)"),
      ROW(curSolStateBox, "activated(const int)", "setcurSol()"),
      ROW(ShaModStateBox, "activated(const int)", "setShaMod(const int)"),
      ROW(RenModStateBox, "activated(const int)", "setRenMod(const int)"),
      ROW(RenEdgModStateBox, "activated(const int)", "setRenEdgMod(const int)"),
      ROW(colormapStateBox, "activated(const int)", "setcolormap(const int)"),
      ROW(compVecStateBox, "activated(const int)", "setcompStateVec()"),
      ROW(CutoffBelowStateEdi, "editingFinished()", "setCutoffStateVal()"),
      ROW(CutoffAboveStateEdi, "editingFinished()", "setCutoffStateVal()"),
      ROW(pal1StateEdi, "editingFinished()", "setStatePalette()"),
      ROW(pal2StateEdi, "editingFinished()", "setStatePalette()"),
      ROW(pal3StateEdi, "editingFinished()", "setStatePalette()"),
      ROW(pal4StateEdi, "editingFinished()", "setStatePalette()"),
      ROW(pal5StateEdi, "editingFinished()", "setStatePalette()"),
      ROW(aStateEdi, "editingFinished()", "setStateParameters()"),
      ROW(bStateEdi, "editingFinished()", "setStateParameters()"),
      ROW(cStateEdi, "editingFinished()", "setStateParameters()"),
      ROW(dStateEdi, "editingFinished()", "setStateParameters()"),
      ROW(updCutOffStateBox, "clicked()", "setUpdateStateCutOff()"),
      ROW(updClipStateBox, "clicked()", "setStateUpdateClip()"),
      ROW(updPalStateBox, "clicked()", "setUpdateStatePal()"),
      ROW(genFileStateBox, "clicked()", "writeState()"),
      ROW(loadFileStateBox, "clicked()", "loadState()"),
      ROW(intPalStateBox, "clicked()", "setInterpolateStatePal()"),
      ROW(logPalStateBox, "clicked()", "setlogStatePal()"),
      ROW(resetPalStateBox, "clicked()", "resetStatePal()"),
      ROW(TessLevelStateBox, "valueChanged(int)", "setTesselOnState(int)"),
      ROW(WireSizStateBox, "valueChanged(double)", "setWireSizState(double)"),
      ROW(IsoSizStateBox, "valueChanged(double)", "setIsoSizState(double)"),

      // Mesh Visualization (35)
      ROW(drawAllNormalsBox, "stateChanged(int)", "setDrawAllNormals(int)"),
      ROW(drawVerNormalsBox, "stateChanged(int)", "setDrawVerNormals(int)"),
      ROW(LineOnBox, "stateChanged(int)", "setLineOn(int)"),
      ROW(EdgeOnBox, "stateChanged(int)", "setEdgeOn(int)"),
      ROW(CornerOnBox, "stateChanged(int)", "setCornerOn(int)"),
      ROW(HideSurfOnBox, "stateChanged(int)", "setHideSurfOn(int)"),
      ROW(LineSurfOnBox, "stateChanged(int)", "setLineSurfOn(int)"),
      ROW(TessOnBox, "stateChanged(int)", "setTessOn(int)"),
      ROW(TransOnBox, "stateChanged(int)", "setTransOn(int)"),
      ROW(AxisOnBox, "stateChanged(int)", "setAxisOn(int)"),
      ROW(DisPntBox, "stateChanged(int)", "setDisPntOn(int)"),
      ROW(NumPntBox, "stateChanged(int)", "setNumPntOn(int)"),
      ROW(HideVolOnBox, "stateChanged(int)", "setHideVolOn(int)"),
      ROW(BboxOnBox, "stateChanged(int)", "setBboxOn(int)"),
      ROW(TransDepthBox, "stateChanged(int)", "setTransDepthOn(int)"),
      ROW(meshHideSrfBox, "stateChanged(int)", "setmeshHideSrfOn(int)"),
      ROW(meshHideEdgBox, "stateChanged(int)", "setmeshHideEdgOn(int)"),
      ROW(modeVerNormalsBox, "activated(const int)", "setModeVerNor(int)"),
      ROW(modeAllNormalsBox, "activated(const int)", "setModeAllNor(int)"),
      ROW(ShaModBox, "activated(const int)", "setShaMod(const int)"),
      ROW(RenModBox, "activated(const int)", "setRenMod(const int)"),
      ROW(EdgRenModBox, "activated(const int)", "setRenEdgMod(const int)"),
      ROW(ShrinkModBox, "activated(const int)", "setShrinkMod(const int)"),
      ROW(meshSrfTypBox, "activated(const int)", "changemeshSrfTyp(const int)"),
      ROW(meshSrfRefBox, "activated(const int)", "changemeshSrfRef()"),
      ROW(meshEdgTypBox, "activated(const int)", "changemeshEdgTyp(const int)"),
      ROW(meshEdgRefBox, "activated(const int)", "changemeshEdgRef()"),
      ROW(meshCenterSrfBox, "clicked()", "setmeshCenterSrf()"),
      ROW(meshCenterEdgBox, "clicked()", "setmeshCenterEdg()"),
      ROW(VerNorArrowsSlider, "valueChanged(int)", "setVerNorArrowsSli(int)"),
      ROW(AllNorArrowsSlider, "valueChanged(int)", "setAllNorArrowsSli(int)"),
      ROW(TessLevelBox, "valueChanged(int)", "setTesselOn(int)"),
      ROW(OpacityValueBox, "valueChanged(int)", "setOpacityValueOn(int)"),
      ROW(WireSizBox, "valueChanged(double)", "setWireSiz(double)"),
      ROW(ShrinkSizBox, "valueChanged(double)", "setShrinkSiz(double)"),

      // Modify View (29)
      ROW(WindowSize1Edi, "editingFinished()", "setWindowSizeState()"),
      ROW(WindowSize2Edi, "editingFinished()", "setWindowSizeState()"),
      ROW(Center1Edi, "editingFinished()", "setCenter()"),
      ROW(Center2Edi, "editingFinished()", "setCenter()"),
      ROW(Center3Edi, "editingFinished()", "setCenter()"),
      ROW(Rot1Edi, "editingFinished()", "setRot()"),
      ROW(Rot2Edi, "editingFinished()", "setRot()"),
      ROW(Rot3Edi, "editingFinished()", "setRot()"),
      ROW(Rot4Edi, "editingFinished()", "setRot()"),
      ROW(Trans1Edi, "editingFinished()", "setTrans()"),
      ROW(Trans2Edi, "editingFinished()", "setTrans()"),
      ROW(Trans3Edi, "editingFinished()", "setTrans()"),
      ROW(viewx1, "clicked()", "setviewx1()"),
      ROW(viewx2, "clicked()", "setviewx2()"),
      ROW(viewy1, "clicked()", "setviewy1()"),
      ROW(viewy2, "clicked()", "setviewy2()"),
      ROW(viewz1, "clicked()", "setviewz1()"),
      ROW(viewz2, "clicked()", "setviewz2()"),
      ROW(updAnglesViewBox, "clicked()", "setUpdateAnglesView()"),
      ROW(resetTransBox, "clicked()", "resetTrans()"),
      ROW(FovyBox, "valueChanged(double)", "setFovy(double)"),
      ROW(Ang1Edi, "valueChanged(double)", "setAng1(double)"),
      ROW(Ang2Edi, "valueChanged(double)", "setAng2(double)"),
      ROW(Ang3Edi, "valueChanged(double)", "setAng3(double)"),
      ROW(uAxisBox, "valueChanged(double)", "setuAxis(double)"),
      ROW(vAxisBox, "valueChanged(double)", "setvAxis(double)"),
      ROW(lenAxisBox, "valueChanged(double)", "setlengthAxis(double)"),
      ROW(viewNearFarSlider, "lowerValueChanged(double)", "setnearPlane(double)"),
      ROW(viewNearFarSlider, "upperValueChanged(double)", "setfarPlane(double)"),

      // Solution Visualization (33)
      ROW(PalOnBox, "stateChanged(int)", "setPalOn(int)"),
      ROW(CutoffAboveOnBox, "stateChanged(int)", "setCutoffAboveOn(int)"),
      ROW(CutoffBelowOnBox, "stateChanged(int)", "setCutoffBelowOn(int)"),
      ROW(UsePalBox, "stateChanged(int)", "setUsePalette(int)"),
      ROW(disVecArrows, "stateChanged(int)", "setDisplayVectorArrows(int)"),
      ROW(colorVecArrows, "stateChanged(int)", "setColorVectorArrows(int)"),
      ROW(MetOnBox, "stateChanged(int)", "setMetOn(int)"),
      ROW(ellipsMetBox, "stateChanged(int)", "setellipsMetButton(int)"),
      ROW(HideSolSurfOnBox, "stateChanged(int)", "setHideSolSurfOn(int)"),
      ROW(HideSolVolOnBox, "stateChanged(int)", "setHideSolVolOn(int)"),
      ROW(SolOnBox, "activated(const int)", "setSolOn(int)"),
      ROW(IsoOnBox, "activated(const int)", "setIsoOn(int)"),
      ROW(ithSolBox, "activated(const int)", "setithSol(const int)"),
      ROW(curSolBox, "activated(const int)", "setcurSol()"),
      ROW(colormapBox, "activated(const int)", "setcolormap(const int)"),
      ROW(modeVecArrowsBox, "activated(const int)", "setModeVec(int)"),
      ROW(compVecBox, "activated(const int)", "setcompVec()"),
      ROW(pal1Edi, "editingFinished()", "setPalette()"),
      ROW(pal2Edi, "editingFinished()", "setPalette()"),
      ROW(pal3Edi, "editingFinished()", "setPalette()"),
      ROW(pal4Edi, "editingFinished()", "setPalette()"),
      ROW(pal5Edi, "editingFinished()", "setPalette()"),
      ROW(CutoffBelowEdi, "editingFinished()", "setCutoffVal()"),
      ROW(CutoffAboveEdi, "editingFinished()", "setCutoffVal()"),
      ROW(updCutOffBox, "clicked()", "setUpdateCutOff()"),
      ROW(unifVecBox, "clicked()", "setUnifVec()"),
      ROW(updPalBox, "clicked()", "setUpdatePal()"),
      ROW(intPalBox, "clicked()", "setInterpolatePal()"),
      ROW(logPalBox, "clicked()", "setlogPal()"),
      ROW(resetPalBox, "clicked()", "resetPal()"),
      ROW(nbrIsoBox, "valueChanged(int)", "setNbrIso(int)"),
      ROW(VecArrowsSlider, "valueChanged(int)", "setVecArrowsSli(int)"),
      ROW(IsoSizBox, "valueChanged(double)", "setIsoSiz(double)"),

      // Quality (5)
      ROW(displayqal1Box, "stateChanged(int)", "setdisplayQal1(int)"),
      ROW(qal1MinMaxBox, "clicked()", "launchQualityMinMax()"),
      ROW(qal1Box, "clicked()", "launchQuality()"),
      ROW(qal1FilBox, "clicked()", "filterQalSlot()"),
      ROW(qal1ShowBox, "clicked()", "showElementsQalSlot()"),

      // Jacobian (5)
      ROW(displayJacBox, "stateChanged(int)", "setdisplayJac(int)"),
      ROW(jacMinMaxBox, "clicked()", "launchJacMinMax()"),
      ROW(jacFullBox, "clicked()", "launchJacobianFull()"),
      ROW(jacFilBox, "clicked()", "filterJacSlot()"),
      ROW(jacShowBox, "clicked()", "showElementsJacSlot()"),

      // Specific Parameters (10)
      ROW(discardUnpickedBox, "stateChanged(int)", "setDiscardUnpicked(int)"),
      ROW(ShowNumberBox, "stateChanged(int)", "setShowNumber(int)"),
      ROW(centerPlaneBox, "stateChanged(int)", "setShowCenterPlane()"),
      ROW(polygonSmoothNorBox, "stateChanged(int)", "setPolygonNormal(int)"),
      ROW(saveVisibleElementsBox, "clicked()", "saveVisibleElements()"),
      ROW(saveVisibleElementsCleanBox, "clicked()", "saveVisibleElementsClean()"),
      ROW(lenMatrixBox, "valueChanged(double)", "setlenMatrix(double)"),
      ROW(RGBBox1, "valueChanged(double)", "setRGBdefault0(double)"),
      ROW(RGBBox2, "valueChanged(double)", "setRGBdefault1(double)"),
      ROW(RGBBox3, "valueChanged(double)", "setRGBdefault2(double)"),

      // Mesh Modifications (24)
      ROW(warpCrdBox, "stateChanged(int)", "useWarpCrd(int)"),
      ROW(chgEltRefTypBox, "activated(const int)", "setEltchgRefTyp()"),
      ROW(chgIdsRefTypBox, "activated(const int)", "setIdschgRefTyp()"),
      ROW(warpithSolBox, "activated(const int)", "setwarpithSol()"),
      // On Enter only: leaving the box (a click on another control) must not warp again.
      ROW(warpScaleEdi, "returnPressed()", "setWarpscalingparam()"),
      ROW(chgEltRefOut, "returnPressed()", "validEltchgRef()"),
      ROW(chgEltRefNum, "returnPressed()", "validEltchgRef()"),
      ROW(chgIdsRefOut, "returnPressed()", "validIdschgRef()"),
      ROW(chgIdsRefNum, "returnPressed()", "validIdschgRef()"),
      ROW(mrgVerPicked1Edi, "returnPressed()", "validMrgVertices()"),
      ROW(mrgVerPicked2Edi, "returnPressed()", "validMrgVertices()"),
      ROW(mergeVerticesBox, "clicked()", "useMergeVertices()"),
      ROW(chgRefConnectedBox, "clicked()", "chgRefConnected()"),
      ROW(chgEltRefAnalyseBox, "clicked()", "chgEltRefAnalyse()"),
      ROW(chgEltRefUpdateBox, "clicked()", "chgEltRefUpdate()"),
      ROW(chgEltRefFillBox, "clicked()", "chgEltRefFillPicked()"),
      ROW(chgIdsRefAnalyseBox, "clicked()", "chgIdsRefAnalyse()"),
      ROW(chgIdsRefUpdateBox, "clicked()", "chgIdsRefUpdate()"),
      ROW(chgIdsRefFillBox, "clicked()", "chgIdsRefFillPicked()"),
      ROW(warpResetCrdBox, "clicked()", "resetWarpCrd()"),
      ROW(mrgVerPicked1FillBox, "clicked()", "setMrgVertices1FillPicked()"),
      ROW(mrgVerPicked2FillBox, "clicked()", "setMrgVertices2FillPicked()"),
      ROW(modifRemoveInvalidBox, "clicked()", "removeInvalidElements()"),
      ROW(mrgVerPickedUpdateBox, "clicked()", "updateMrgVertices()"),

      // Solution Modifications (2)
      ROW(ithSolModifSolBox, "activated(const int)", "setithSol(const int)"),
      ROW(curSolModifSolBox, "activated(const int)", "setcurSol()"),
      ROW(VerSolFilOnBox, "stateChanged(int)", "setPntSolFilOn(int)"),
      ROW(solMinMaxBox, "clicked()", "launchSolMinMax()"),
      ROW(solFilBox, "clicked()", "filterSolSlot()"),
      ROW(solShowBox, "clicked()", "showElementsSolSlot()"),
      ROW(genFilSolMeshBox, "clicked()", "writeFilSolMesh()"),

      // Plot Over Line (9)
      ROW(plotLineP1XEdi, "returnPressed()", "validplotLine()"),
      ROW(plotLineP1YEdi, "returnPressed()", "validplotLine()"),
      ROW(plotLineP1ZEdi, "returnPressed()", "validplotLine()"),
      ROW(plotLineP2XEdi, "returnPressed()", "validplotLine()"),
      ROW(plotLineP2YEdi, "returnPressed()", "validplotLine()"),
      ROW(plotLineP2ZEdi, "returnPressed()", "validplotLine()"),
      ROW(plotLineP1FillBox, "clicked()", "plotLineP1FillPicked()"),
      ROW(plotLineP2FillBox, "clicked()", "plotLineP2FillPicked()"),
      ROW(plotLineExtractBox, "clicked()", "plotLineExtract()"),

      // Non stationary solutions (8)
      ROW(allSolsGoToiBox, "activated(const int)", "setallSolsGoToi(const int)"),
      ROW(allSolsIntervalBox, "activated(const int)", "setallSolsInterval(const int)"),
      ROW(allSolsLoadFilesBox, "clicked()", "allSolsLoadFiles()"),
      ROW(allSolsPrevBox, "clicked()", "allSolsPrev()"),
      ROW(allSolsNextBox, "clicked()", "allSolsNext()"),
      ROW(allSolsGoTo1Box, "clicked()", "allSolsGoTo1()"),
      ROW(allSolsPlayBox, "clicked()", "allSolsPlay()"),
      ROW(allSolsSlider, "valueChanged(int)", "setallSolsSli(int)"),

      // Modify CAD (10)
      ROW(CADshowSolidBox, "stateChanged(int)", "doCADshowBox(int)"),
      ROW(CADscalingEdi, "editingFinished()", "setCADscalingparam()"),
      ROW(CADbbox1Edi, "editingFinished()", "setCADbbox()"),
      ROW(CADbbox2Edi, "editingFinished()", "setCADbbox()"),
      ROW(CADbbox3Edi, "editingFinished()", "setCADbbox()"),
      ROW(CADbbox4Edi, "editingFinished()", "setCADbbox()"),
      ROW(CADbbox5Edi, "editingFinished()", "setCADbbox()"),
      ROW(CADbbox6Edi, "editingFinished()", "setCADbbox()"),
      ROW(CADscaleBox, "clicked()", "setCADscaling()"),
      ROW(CADSolidBoolBox, "clicked()", "doCADsolidBool()"),
  };
}

#undef ROW

namespace {
// The codes that Qt's SIGNAL and SLOT macros put in front of a signature.
QByteArray signalCode(const char* signature) { return QByteArray("2") + signature; }
// For example, "setSolButton(int)" becomes "1setSolButton(int)", and signalCode() turns
// "stateChanged(int)" into "2stateChanged(int)". Qt looks at this first character to tell a slot
// from a signal, so swapping the two helpers makes the connection fail. The SLOT macro itself
// cannot serve here: it turns its argument's source text into a string, so SLOT(row.slot) would
// give the name of the expression and not the signature it holds. The result is an owned byte
// array, and a pointer taken from it by constData() lasts only as long as that array.
QByteArray slotCode(const char* signature) { return QByteArray("1") + signature; }
}  // namespace

// Ties each row's control to this window, which is the receiver of all of them. Qt does not merge
// equal connections by default, so a second call without disconnectButton() in between would make
// each slot run twice for one user action. A row that Qt cannot match gives a warning at run time
// and no link, and the loop goes on with the rows after it. Timing matters for the change signals:
// a check box set by code before this call does not reach its slot through the table, while one
// set afterwards does. Links end by themselves when the control or this window is destroyed.
void ZubMeshViewerWidget::connectButton()
{
  // The vector returned by panelConnections() is a temporary that the range-for keeps alive until
  // the loop ends, so the reference to a row stays valid in the body. The byte arrays from
  // signalCode() and slotCode() live until the end of the whole connect statement, which is long
  // enough for Qt to read the characters; storing their constData() pointers for later use would
  // leave them dangling. Connecting by string is what lets one loop serve check boxes, sliders,
  // edits and buttons alike, since the sender's concrete class need not be known at this point.
  for (const ZubPanelConnection& row : panelConnections())
    QObject::connect(row.sender, signalCode(row.signal).constData(), this,
                     slotCode(row.slot).constData());
}

// Takes away the links that connectButton() made, after which neither the user nor code can reach
// a slot through this table until connectButton() is called again. If a row was connected more
// than once, a single call removes all of its copies, so the two methods do not count calls
// against each other. A row with no link left is simply not found and does no harm. The table is
// rebuilt from the current pointers, so call this while the controls that were wired still exist
// and are still the ones the window holds; a control replaced earlier would keep its old links.
void ZubMeshViewerWidget::disconnectButton()
{
  // All four parts are passed because Qt treats a null signal or slot as "any of them", which
  // would also cut links made elsewhere. With both named, only the row's own link goes: the first
  // viewNearFarSlider row removes lowerValueChanged(double) to setnearPlane(double) and leaves the
  // upperValueChanged(double) link for the row after it. In the same way, dropping PalOnBox from
  // setPalOn(int) does not touch PalOnStateBox, which uses the same slot. The strings must name
  // the same signal and slot as at connection time, which holds because both loops take them from
  // the same table and the same two helpers.
  for (const ZubPanelConnection& row : panelConnections())
    QObject::disconnect(row.sender, signalCode(row.signal).constData(), this,
                        slotCode(row.slot).constData());
}
