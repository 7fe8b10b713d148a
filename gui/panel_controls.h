// The controls of the seventeen tool windows of a main window: one pointer per control (and per
// label or slider that a panel action later rewrites), named after the control's object name
// without its prefix and window index. ZubMeshViewerWidget derives from ZubPanelControls, so
// each pointer is a member of the main window; the panel builders (gui/panel_*.cpp, members of
// ZubMeshViewerWidget) fill them, the wiring and the panel actions use them. The pointers do not
// own: every control belongs to its tool window through Qt's parent chain, except the few that
// a builder creates and never lays out (they say so where they are built).
//
// Grouped by tool window, each group in the order its builder creates the controls.
#pragma once

class QLabel;
class QSlider;
class QZubCheckBox;
class QZubComboBox;
class QZubDoubleSpinBox;
class QZubLineEdit;
class QZubPushButton;
class QZubSpinBox;
class DoubleRangeSlider;

struct ZubPanelControls {
  // Sets every pointer below to null (the tool windows themselves are not members here).
  void clearPanelControls() { *this = ZubPanelControls(); }

  // Enabled state of the controls that need a loaded solution field, one table each:
  // the 39 of the solution panel (the "Set Uniform Arrows" button excepted), the 31 widgets of
  // the State Manager's Solution section, the five warp controls of the mesh-modification
  // panel and the two combo boxes of the solution-modification panel. Each expects its
  // panel's controls to exist.
  void enableSolutionControls(bool on);
  void enableStateSolutionControls(bool on);
  void enableSolModifMeshControls(bool on);
  void enableSolModifSolControls(bool on);

  // Preferences ("Preferences")
  QZubCheckBox *solBox = nullptr, *angBox = nullptr, *scrollBox = nullptr, *axisBox = nullptr,
               *metBox = nullptr, *ellipsMetPrefBox = nullptr, *renumInfoBox = nullptr,
               *verEltBox = nullptr, *disTimeBox = nullptr;
  QZubComboBox* sizeTextBox = nullptr;
  QZubCheckBox *propKeysBox = nullptr, *propSolBox = nullptr, *propViewsBox = nullptr,
               *propClipBox = nullptr, *propPickBox = nullptr, *propCentBox = nullptr,
               *propBbBox = nullptr;

  // Cut plane ("[%d] Cut Plane Visualization")
  QZubComboBox* xyzBox = nullptr;
  QLabel *aLabel = nullptr, *bLabel = nullptr, *cLabel = nullptr, *dLabel = nullptr;
  QZubLineEdit *aEdi = nullptr, *bEdi = nullptr, *cEdi = nullptr, *dEdi = nullptr;
  QZubCheckBox *cutBox = nullptr, *disbBox = nullptr, *distBox = nullptr, *dispBox = nullptr,
               *invBox = nullptr;
  QZubPushButton *centpBox = nullptr, *updBox = nullptr, *resBox = nullptr;
  QLabel *defPlaneP1Label = nullptr, *defPlaneP2Label = nullptr, *defPlaneP3Label = nullptr;
  QZubLineEdit *defPlaneP1XEdi = nullptr, *defPlaneP1YEdi = nullptr, *defPlaneP1ZEdi = nullptr,
               *defPlaneP2XEdi = nullptr, *defPlaneP2YEdi = nullptr, *defPlaneP2ZEdi = nullptr,
               *defPlaneP3XEdi = nullptr, *defPlaneP3YEdi = nullptr, *defPlaneP3ZEdi = nullptr;
  QZubPushButton *defPlaneP1FillBox = nullptr, *defPlaneP2FillBox = nullptr,
                 *defPlaneP3FillBox = nullptr, *defPlaneGenerateBox = nullptr;

  // State manager ("[%d] Options State Manager"): Clip Planes section
  QLabel *aStateLabel = nullptr, *bStateLabel = nullptr, *cStateLabel = nullptr,
         *dStateLabel = nullptr;
  QZubLineEdit *aStateEdi = nullptr, *bStateEdi = nullptr, *cStateEdi = nullptr,
               *dStateEdi = nullptr;
  QZubPushButton* updClipStateBox = nullptr;
  QZubCheckBox *UseCutPlaneBox = nullptr, *ShowCutBox = nullptr, *CappingStateBox = nullptr;
  // Mesh section
  QZubCheckBox* LineOnStateBox = nullptr;
  QLabel* TessLevelStateLabel = nullptr;
  QZubSpinBox* TessLevelStateBox = nullptr;
  QZubCheckBox *TessOnStateBox = nullptr, *EdgeOnStateBox = nullptr;
  QZubComboBox *RenModStateBox = nullptr, *RenEdgModStateBox = nullptr;
  // Solution section
  QZubComboBox *SolOnStateBox = nullptr, *IsoOnStateBox = nullptr;
  QZubCheckBox *PalOnStateBox = nullptr, *UsePalStateBox = nullptr;
  QZubComboBox *curSolStateBox = nullptr, *ithSolStateBox = nullptr;
  QLabel *pal1StateLabel = nullptr, *pal2StateLabel = nullptr, *pal3StateLabel = nullptr,
         *pal4StateLabel = nullptr, *pal5StateLabel = nullptr;
  QZubLineEdit *pal1StateEdi = nullptr, *pal2StateEdi = nullptr, *pal3StateEdi = nullptr,
               *pal4StateEdi = nullptr, *pal5StateEdi = nullptr;
  QZubPushButton *updPalStateBox = nullptr, *resetPalStateBox = nullptr,
                 *intPalStateBox = nullptr, *logPalStateBox = nullptr;
  QZubComboBox *colormapStateBox = nullptr, *compVecStateBox = nullptr;
  QLabel* IsoSizStateLabel = nullptr;
  QZubDoubleSpinBox* IsoSizStateBox = nullptr;
  QZubCheckBox* CutoffBelowOnStateBox = nullptr;
  QZubLineEdit* CutoffBelowStateEdi = nullptr;
  QZubCheckBox* CutoffAboveOnStateBox = nullptr;
  QZubLineEdit* CutoffAboveStateEdi = nullptr;
  QZubPushButton* updCutOffStateBox = nullptr;
  QZubCheckBox *HideSolSurfOnStateBox = nullptr, *HideSolVolOnStateBox = nullptr;
  // Other section
  QZubCheckBox *TextOnBox = nullptr, *LineSurfOnStateBox = nullptr,
               *HideSurfOnStateBox = nullptr, *TransOnStateBox = nullptr;
  QZubComboBox* ShaModStateBox = nullptr;
  QLabel* WireSizStateLabel = nullptr;
  QZubDoubleSpinBox* WireSizStateBox = nullptr;
  QZubPushButton *loadFileStateBox = nullptr, *genFileStateBox = nullptr;

  // Mesh visualization ("[%d] Mesh Visualization")
  QZubCheckBox *LineOnBox = nullptr, *EdgeOnBox = nullptr, *CornerOnBox = nullptr,
               *HideSurfOnBox = nullptr, *LineSurfOnBox = nullptr, *TessOnBox = nullptr;
  QLabel* TessLevelLabel = nullptr;
  QZubSpinBox* TessLevelBox = nullptr;
  QLabel* OpacityValueLabel = nullptr;
  QZubSpinBox* OpacityValueBox = nullptr;
  QZubCheckBox *TransOnBox = nullptr, *TransDepthBox = nullptr, *AxisOnBox = nullptr,
               *DisPntBox = nullptr, *NumPntBox = nullptr, *HideVolOnBox = nullptr,
               *BboxOnBox = nullptr;
  QZubComboBox *ShaModBox = nullptr, *RenModBox = nullptr, *EdgRenModBox = nullptr;
  QLabel* WireSizLabel = nullptr;
  QZubDoubleSpinBox* WireSizBox = nullptr;
  QLabel* ShrinkSizLabel = nullptr;
  QZubDoubleSpinBox* ShrinkSizBox = nullptr;
  QZubComboBox *ShrinkModBox = nullptr, *meshEdgTypBox = nullptr, *meshEdgRefBox = nullptr;
  QZubCheckBox* meshHideEdgBox = nullptr;
  QZubPushButton* meshCenterEdgBox = nullptr;
  QZubComboBox *meshSrfTypBox = nullptr, *meshSrfRefBox = nullptr;
  QZubCheckBox* meshHideSrfBox = nullptr;
  QZubPushButton* meshCenterSrfBox = nullptr;
  QZubCheckBox* drawAllNormalsBox = nullptr;
  QZubComboBox* modeAllNormalsBox = nullptr;
  QSlider* AllNorArrowsSlider = nullptr;
  QZubCheckBox* drawVerNormalsBox = nullptr;
  QZubComboBox* modeVerNormalsBox = nullptr;
  QSlider* VerNorArrowsSlider = nullptr;

  // Modify view ("[%d] Modify View")
  QLabel *viewWindowSizeLabel = nullptr, *viewCenterLabel = nullptr, *viewRotLabel = nullptr,
         *viewTransLabel = nullptr, *viewNotesLabel = nullptr;
  QZubLineEdit *WindowSize1Edi = nullptr, *WindowSize2Edi = nullptr, *Rot1Edi = nullptr,
               *Rot2Edi = nullptr, *Rot3Edi = nullptr, *Rot4Edi = nullptr;
  QZubDoubleSpinBox *Ang1Edi = nullptr, *Ang2Edi = nullptr, *Ang3Edi = nullptr;
  QZubLineEdit *Center1Edi = nullptr, *Center2Edi = nullptr, *Center3Edi = nullptr,
               *Trans1Edi = nullptr, *Trans2Edi = nullptr, *Trans3Edi = nullptr;
  QZubPushButton *updAnglesViewBox = nullptr, *resetTransBox = nullptr;
  QLabel* viewAxisLabel = nullptr;
  QZubDoubleSpinBox *uAxisBox = nullptr, *vAxisBox = nullptr, *lenAxisBox = nullptr;
  QZubPushButton *viewx1 = nullptr, *viewx2 = nullptr, *viewy1 = nullptr, *viewy2 = nullptr,
                 *viewz1 = nullptr, *viewz2 = nullptr;
  // viewFarPlaneLabel is created and never laid out: a parentless widget that is never shown.
  QLabel *viewNearFarLabel = nullptr, *viewFarPlaneLabel = nullptr,
         *viewNearFarBlankLabel = nullptr;
  DoubleRangeSlider* viewNearFarSlider = nullptr;
  QLabel* viewFovyLabel = nullptr;
  QZubDoubleSpinBox* FovyBox = nullptr;

  // Solution visualization ("[%d] Solution Visualization")
  QZubComboBox *SolOnBox = nullptr, *IsoOnBox = nullptr;
  QZubCheckBox *PalOnBox = nullptr, *UsePalBox = nullptr, *CutoffAboveOnBox = nullptr,
               *CutoffBelowOnBox = nullptr;
  QZubLineEdit *CutoffBelowEdi = nullptr, *CutoffAboveEdi = nullptr;
  QZubPushButton* updCutOffBox = nullptr;
  // Created, wired and never laid out: a parentless button that is never shown.
  QZubPushButton* unifVecBox = nullptr;
  QZubComboBox *ithSolBox = nullptr, *curSolBox = nullptr;
  QLabel* pal1Label = nullptr;
  QZubLineEdit* pal1Edi = nullptr;
  QLabel* pal2Label = nullptr;
  QZubLineEdit* pal2Edi = nullptr;
  QLabel* pal3Label = nullptr;
  QZubLineEdit* pal3Edi = nullptr;
  QLabel* pal4Label = nullptr;
  QZubLineEdit* pal4Edi = nullptr;
  QLabel* pal5Label = nullptr;
  QZubLineEdit* pal5Edi = nullptr;
  QLabel* IsoSizLabel = nullptr;
  QZubDoubleSpinBox* IsoSizBox = nullptr;
  QLabel* nbrIsoLabel = nullptr;
  QZubSpinBox* nbrIsoBox = nullptr;
  QZubComboBox* colormapBox = nullptr;
  QZubPushButton *updPalBox = nullptr, *intPalBox = nullptr, *resetPalBox = nullptr,
                 *logPalBox = nullptr;
  QZubCheckBox *disVecArrows = nullptr, *colorVecArrows = nullptr;
  QZubComboBox *modeVecArrowsBox = nullptr, *compVecBox = nullptr;
  QSlider* VecArrowsSlider = nullptr;
  QZubCheckBox *MetOnBox = nullptr, *ellipsMetBox = nullptr, *HideSolSurfOnBox = nullptr,
               *HideSolVolOnBox = nullptr;

  // Quality ("[%d] Quality"): only qal1MinMaxBox and qal1MinMaxLabel are laid out; the others
  // stay hidden (parentless, or hidden children of the main window) and are used through here.
  QLabel *qal1FormulaLabel = nullptr, *qal1MinMaxLabel = nullptr, *qal1FilLabel = nullptr;
  QZubPushButton *qal1Box = nullptr, *qal1MinMaxBox = nullptr;
  QZubCheckBox* displayqal1Box = nullptr;
  QZubLineEdit *qal1Min = nullptr, *qal1Max = nullptr;
  QZubPushButton *qal1FilBox = nullptr, *qal1ShowBox = nullptr;
  QZubLineEdit* qal1n = nullptr;
  QLabel *qal1RangeLabel = nullptr, *qal1nLabel = nullptr;

  // Jacobian ("[%d] Jacobian")
  QZubPushButton *jacMinMaxBox = nullptr, *jacFullBox = nullptr;
  QZubCheckBox* displayJacBox = nullptr;
  QZubLineEdit *jac1Min = nullptr, *jac1Max = nullptr;
  QZubPushButton *jacFilBox = nullptr, *jacShowBox = nullptr;
  QZubLineEdit* jacn = nullptr;
  QLabel *jacRangeLabel = nullptr, *jacFilLabel = nullptr, *jacnLabel = nullptr;

  // Specific parameters ("[%d] Specific Parameters")
  QZubDoubleSpinBox *lenMatrixBox = nullptr, *RGBBox1 = nullptr, *RGBBox2 = nullptr,
                    *RGBBox3 = nullptr;
  QLabel *lenMatrixLabel = nullptr, *RGBLabel = nullptr;
  QZubCheckBox *discardUnpickedBox = nullptr, *ShowNumberBox = nullptr,
               *centerPlaneBox = nullptr, *polygonSmoothNorBox = nullptr;
  QZubPushButton *saveVisibleElementsBox = nullptr, *saveVisibleElementsCleanBox = nullptr;

  // Mesh modifications ("[%d] Mesh Modifications"). The element and patch groups share the
  // object names "Type%1", "chgRefOut_%1" and "chgRefNum_%1"; the members tell them apart.
  QZubPushButton *modifRemoveInvalidBox = nullptr, *mergeVerticesBox = nullptr,
                 *chgRefConnectedBox = nullptr;
  QLabel *mrgVerPicked1Label = nullptr, *mrgVerPicked2Label = nullptr;
  QZubLineEdit *mrgVerPicked1Edi = nullptr, *mrgVerPicked2Edi = nullptr;
  QZubPushButton *mrgVerPicked1FillBox = nullptr, *mrgVerPicked2FillBox = nullptr,
                 *mrgVerPickedUpdateBox = nullptr;
  QZubComboBox* chgEltRefTypBox = nullptr;
  QZubPushButton* chgEltRefFillBox = nullptr;
  QZubLineEdit *chgEltRefOut = nullptr, *chgEltRefNum = nullptr;
  QLabel *chgEltRefOutLabel = nullptr, *chgEltRefNumLabel = nullptr;
  QZubPushButton *chgEltRefAnalyseBox = nullptr, *chgEltRefUpdateBox = nullptr;
  QZubComboBox* chgIdsRefTypBox = nullptr;
  QZubPushButton* chgIdsRefFillBox = nullptr;
  QZubLineEdit *chgIdsRefOut = nullptr, *chgIdsRefNum = nullptr;
  QLabel *chgIdsRefOutLabel = nullptr, *chgIdsRefNumLabel = nullptr;
  QZubPushButton *chgIdsRefAnalyseBox = nullptr, *chgIdsRefUpdateBox = nullptr;
  QZubCheckBox* warpCrdBox = nullptr;
  QZubPushButton* warpResetCrdBox = nullptr;
  QZubComboBox* warpithSolBox = nullptr;
  QLabel* warpScaleLabel = nullptr;
  QZubLineEdit* warpScaleEdi = nullptr;

  // Solution modifications ("[%d] Solution Modifications")
  QZubComboBox *ithSolModifSolBox = nullptr, *curSolModifSolBox = nullptr;

  // Solution filter ("[%d] Solution")
  QZubPushButton* solMinMaxBox = nullptr;
  QZubLineEdit *solMin = nullptr, *solMax = nullptr;
  QZubPushButton *solFilBox = nullptr, *solShowBox = nullptr;
  QZubLineEdit *soln = nullptr, *solnver = nullptr;
  QZubCheckBox* VerSolFilOnBox = nullptr;
  QZubPushButton* genFilSolMeshBox = nullptr;
  QLabel *solRangeLabel = nullptr, *solFilEltLabel = nullptr, *solFilVerLabel = nullptr,
         *solnLabel = nullptr, *solnverLabel = nullptr;

  // Plot over line ("[%d] Plot Over Line")
  QLabel *plotLineP1Label = nullptr, *plotLineP2Label = nullptr;
  QZubLineEdit *plotLineP1XEdi = nullptr, *plotLineP1YEdi = nullptr, *plotLineP1ZEdi = nullptr,
               *plotLineP2XEdi = nullptr, *plotLineP2YEdi = nullptr, *plotLineP2ZEdi = nullptr;
  QZubPushButton *plotLineP1FillBox = nullptr, *plotLineP2FillBox = nullptr,
                 *plotLineExtractBox = nullptr;

  // The two help lists hold one label each and keep no member.

  // Solutions player ("[%d] Non stationary solutions")
  QZubPushButton *allSolsLoadFilesBox = nullptr, *allSolsPrevBox = nullptr,
                 *allSolsNextBox = nullptr, *allSolsGoTo1Box = nullptr, *allSolsPlayBox = nullptr;
  QZubComboBox* allSolsGoToiBox = nullptr;
  QSlider* allSolsSlider = nullptr;
  QZubComboBox* allSolsIntervalBox = nullptr;

  // CAD modification ("[%d] Modify CAD")
  QZubPushButton *CADscaleBox = nullptr, *CADSolidBoolBox = nullptr;
  QZubCheckBox* CADshowSolidBox = nullptr;
  QLabel *CADscalingLabel = nullptr, *CADbboxLabel = nullptr;
  QZubLineEdit *CADscalingEdi = nullptr, *CADbbox1Edi = nullptr, *CADbbox2Edi = nullptr,
               *CADbbox3Edi = nullptr, *CADbbox4Edi = nullptr, *CADbbox5Edi = nullptr,
               *CADbbox6Edi = nullptr;
};
