// Command, dialog and control ids of the desktop program. A menu or toolbar
// action carries its command id in QAction::data(); a dialog and each of its
// controls carry theirs in the "ctrlId" property.
#pragma once

namespace desk {

// CTARVOStatBar stores each indicator's id under this name and CMainFrame stores 1 for the
// progress control, so one property serves both kinds.
inline constexpr const char* kCtrlId = "ctrlId";

namespace cmd {
// Application and frame commands.
inline constexpr int FileNew = 57600;
// HelpTopicFor lists command values as plain numbers, so an id changed here alone would fall back
// to its default topic, 2835.
inline constexpr int FileOpen = 57601;
inline constexpr int FileClose = 57602;
inline constexpr int FileSave = 57603;
inline constexpr int FileSaveAs = 57604;
inline constexpr int FilePrintSetup = 57606;
inline constexpr int FilePrint = 57607;
inline constexpr int FilePrintPreview = 57609;
inline constexpr int AppExit = 57665;
// The File menu and the toolbar use this id for New, with F2 as its key; FileNew has a value and a
// help topic of its own.
inline constexpr int FileNewChoose = 32879;
inline constexpr int CommandWindow = 32775;
inline constexpr int TakeCommands = 32776;
inline constexpr int ImportSolverFile = 32777;
inline constexpr int LogOutput = 32832;
// dlg::StatusWindow shares the name but is 144. HelpTopicFor keeps them apart by adding 0x10000 to
// a command and 0x20000 to a dialog, so 40090 becomes 105626 and 144 becomes 131216.
inline constexpr int StatusWindow = 40090;
// CMainFrame enables this while a child window exists but does not carry it out; unless the child
// takes it, RouteCommand passes it to the application.
inline constexpr int TileWindows = 57651;
inline constexpr int Options = 32846;
inline constexpr int ImportMps = 40011;
inline constexpr int AutoUpdate = 40026;
inline constexpr int CloseAll = 32842;
inline constexpr int SendToBack = 32843;
inline constexpr int DatabaseUserInfo = 40021;
inline constexpr int Browser = 40089;
// Edit commands of the text view.
inline constexpr int EditUndo = 57643;
inline constexpr int EditRedo = 57644;
inline constexpr int EditCut = 57635;
inline constexpr int EditCopy = 57634;
inline constexpr int EditPaste = 57637;
inline constexpr int EditSelectAll = 57642;
inline constexpr int EditPasteSpecial = 57639;
inline constexpr int InsertNewObject = 57856;
// The menu bar sends 57635 for Cut, so a handler that should also react to this id has to list
// both values.
inline constexpr int ContextCut = 40070;
inline constexpr int ContextCopy = 40071;
inline constexpr int ContextPaste = 40072;
inline constexpr int ContextSelectAll = 40073;
inline constexpr int GoToLine = 32773;
inline constexpr int SelectFont = 32779;
inline constexpr int MatchParenthesis = 40022;
// BuildMenus makes no action for this id, so UpdateCommandUI does not refresh it.
inline constexpr int CloseAllExceptThis = 40074;
// Run commands of the model document.
inline constexpr int Solve = 32833;
// The values of this group do not follow menu order, so one id cannot be derived from another by
// an offset.
inline constexpr int GenerateDisplay = 32834;
inline constexpr int GenerateNoDisplay = 40018;
inline constexpr int DisplayNonlinearRows = 40262;
inline constexpr int GenerateDual = 40182;
inline constexpr int GenerateExplicitDeteq = 40217;
inline constexpr int GenerateScenario = 40218;
inline constexpr int Debug = 40027;
inline constexpr int ExportMps = 40029;
inline constexpr int ExportMpi = 40030;
inline constexpr int ModelStatistics = 40016;
inline constexpr int Range = 32837;
inline constexpr int Look = 32845;
inline constexpr int Solution = 32836;
inline constexpr int PictureUnpermuted = 40002;
inline constexpr int PictureLowerTriangular = 40407;
inline constexpr int PictureBlockGp1 = 40444;
inline constexpr int PictureBlockGp2 = 40449;
inline constexpr int PictureBlockRowNames = 40450;
inline constexpr int PictureBlockUser = 40451;
// Status bar indicators.
inline constexpr int IndicatorClock = 61451;
inline constexpr int IndicatorMod = 61452;
inline constexpr int IndicatorSolve = 61453;
inline constexpr int IndicatorLineColumn = 61454;
// Lies outside 61451 to 61454, so a range test over the other indicators would miss it; the status
// bar looks labels up by exact id.
inline constexpr int IndicatorOvr = 59140;
// The paste-function commands: 33100 and up (see paste_functions.h).
inline constexpr int PasteFunctionFirst = 33100;
}  // namespace cmd

namespace dlg {
inline constexpr int GoToLine = 134;
inline constexpr int ErrorMessage = 137;
inline constexpr int StatusWindow = 144;
inline constexpr int More = 154;
inline constexpr int Tile = 155;
inline constexpr int LookFormulation = 157;
inline constexpr int Warn = 167;
inline constexpr int Getrsp = 168;
inline constexpr int FileNew = 169;
inline constexpr int DbUser = 203;
inline constexpr int LogFile = 1537;
inline constexpr int Pause = 1539;
inline constexpr int RuntimeData = 1541;
inline constexpr int TextWarning = 7;
}  // namespace dlg

}  // namespace desk
