#pragma once

// MessageTable entries by what they say; the number is the entry's index in
// the language file's message table, kept for readers who search it.
namespace msg {

inline constexpr int kCalibrationWarning = 0;        // 0
inline constexpr int kNoFolder1 = 1;                 // 1
inline constexpr int kNoFolder2 = 2;                 // 2
inline constexpr int kNoFolder3 = 3;                 // 3
inline constexpr int kValveInjectorNotice = 5;       // 5
inline constexpr int kConfirmProgramming = 6;        // 6
inline constexpr int kElementTestCaption = 9;        // 9
inline constexpr int kSavedFileWriteFailed = 11;     // 11
inline constexpr int kDataDiffers = 12;              // 12
inline constexpr int kStepReset = 14;                // 14
inline constexpr int kCalibrationStatus17 = 17;      // 17
inline constexpr int kOnGas = 19;                    // 19
inline constexpr int kOnPetrol = 20;                 // 20
inline constexpr int kFlowTestCaption = 21;          // 21
inline constexpr int kFuelLevelWait = 22;            // 22
inline constexpr int kPetrolCheckPrompt = 24;        // 24
inline constexpr int kBelowBand = 25;                // 25
inline constexpr int kAboveBand = 26;                // 26
inline constexpr int kInBand = 27;                   // 27
inline constexpr int kCalibrationStatus28 = 28;      // 28
inline constexpr int kCalibrationStatus29 = 29;      // 29
inline constexpr int kDetecting = 30;                // 30
inline constexpr int kCalibrationStatus31 = 31;      // 31
inline constexpr int kCalibrationStatus32 = 32;      // 32
inline constexpr int kCalibrationStatus33 = 33;      // 33
inline constexpr int kCompleted = 39;                // 39
inline constexpr int kSwitchOverText40 = 40;         // 40
inline constexpr int kSwitchOverText41 = 41;         // 41
inline constexpr int kSearching = 42;                // 42
inline constexpr int kLinkLost = 43;                 // 43
inline constexpr int kReading = 45;                  // 45
inline constexpr int kTransferFailed = 46;           // 46
inline constexpr int kTransferFailedDetail1 = 47;    // 47
inline constexpr int kTransferFailedDetail2 = 48;    // 48
inline constexpr int kWriting = 49;                  // 49
inline constexpr int kVerifying = 50;                // 50
inline constexpr int kEcuFound = 51;                 // 51
inline constexpr int kNoEcuOnLastPort = 52;          // 52
inline constexpr int kNoEcuFound = 53;               // 53
inline constexpr int kCalibrationCaption56 = 56;     // 56
inline constexpr int kCalibrationStatus57 = 57;      // 57
inline constexpr int kNoFolder4 = 60;                // 60
inline constexpr int kNoProgram = 61;                // 61
inline constexpr int kVersion202Notice = 65;         // 65
inline constexpr int kVersion203Notice = 66;         // 66
inline constexpr int kNoSpeedSignal = 67;            // 67
inline constexpr int kLambdaCalibration68 = 68;      // 68
inline constexpr int kLambdaCalibrationFailed = 69;  // 69
inline constexpr int kCorrectionHigh = 70;           // 70
inline constexpr int kCorrectionLow = 71;            // 71

// ---- The tool's own messages, entries 72 to 499, one block per subsystem ----

// Recording viewer: 72 to 84.
inline constexpr int kViewerCaption = 72;      // 72
inline constexpr int kViewerOpen = 73;         // 73
inline constexpr int kViewerFit = 74;          // 74
inline constexpr int kViewerHint = 75;         // 75
inline constexpr int kCorrectionChannel = 76;  // 76
inline constexpr int kNoChannel = 77;          // 77
// What is wrong with a recording; the lines that read are shown all the same.
inline constexpr int kRecordingUnreadable = 78;    // 78
inline constexpr int kRecordingHeader = 79;        // 79
inline constexpr int kRecordingItemCount = 80;     // 80
inline constexpr int kRecordingNotANumber = 81;    // 81
inline constexpr int kRecordingTimeOrder = 82;     // 82
inline constexpr int kRecordingNoLines = 83;       // 83
inline constexpr int kRecordingLinesSkipped = 84;  // 84

// Link, shell and data page: 85 to 89.

// Settings pages, detection and lambda: 100 to 110.
// Captions the language file does not name.
inline constexpr int kEcuOutputsCaption = 100;     // 100
inline constexpr int kDetectedTypeCaption = 101;   // 101
inline constexpr int kFiringOrderCaption = 102;    // 102
inline constexpr int kCylindersCaption = 103;      // 103
inline constexpr int kIdleMapCaption = 104;        // 104
inline constexpr int kStopMapCaption = 105;        // 105
inline constexpr int kSensorVoltageCaption = 106;  // 106
inline constexpr int kFuelSensorCaption = 107;     // 107
// Detection kept the previous results: no whole answer, or no cylinder fired.
inline constexpr int kDetectionNoAnswer = 108;    // 108
inline constexpr int kDetectionNoCylinder = 109;  // 109
// The neutral lambda words could not be written: no calibration started.
inline constexpr int kLambdaNotWritten = 110;  // 110

// Restore points and differences: 111 to 129.
inline constexpr int kRestorePointNotWritten = 111;  // 111
inline constexpr int kRestoreCaption = 112;          // 112
inline constexpr int kRestoreButton = 113;           // 113
inline constexpr int kCompareButton = 114;           // 114
inline constexpr int kSourceEcu = 115;               // 115
inline constexpr int kNoDifferences = 116;           // 116
// The moment of a point, then its reason in the order of restore::Reason.
inline constexpr int kMomentBefore = 117;  // 117
inline constexpr int kMomentAfter = 118;   // 118
inline constexpr int kFirstReason = 119;   // 119 to 125
inline constexpr int kEcuNotRead = 126;    // 126
inline constexpr int kTableWord = 127;     // 127
inline constexpr int kSettingByte = 128;   // 128
inline constexpr int kChooseSource = 129;  // 129

// Calibration: 130 to 159.
// The loaded petrol phase gave no model: the old one stays.
inline constexpr int kModelNotFitted = 130;  // 130
// A road map file could not be opened or written: recording goes on unsaved.
inline constexpr int kMapFileProblem = 140;  // 140

// Checks that keep a calibration or a recording from ending as if it had
// worked: 240 to 259.
// The banks a gas pass switched did not show on gas: the half failed.
inline constexpr int kGasRefused = 240;  // 240
// The lambda page's two-point calibration, one entry per fault.
inline constexpr int kLambdaGainOutOfRange = 241;       // 241
inline constexpr int kLambdaReadingsTooClose = 242;     // 242
inline constexpr int kLambdaPressuresOutOfRange = 243;  // 243
// A recorded line or the recording's end did not reach the file.
inline constexpr int kRecordingStopped = 244;  // 244

// Command line: 90 to 99.
inline constexpr int kNotReadyInTime = 90;    // 90
inline constexpr int kNoLiveData = 91;        // 91
inline constexpr int kOutputNotWritten = 92;  // 92

// Reliability: 172 to 179 and 195 to 199.

// Service tools: 160 to 171.
inline constexpr int kUpdateNoAnswer = 160;         // 160
inline constexpr int kUpdateWithoutProgram = 161;   // 161
inline constexpr int kUpdateNoFolder = 162;         // 162
inline constexpr int kUpdateOutsideFolder = 163;    // 163
inline constexpr int kProgramFileUnreadable = 164;  // 164
inline constexpr int kProgramFileEndsEarly = 165;   // 165
inline constexpr int kProgramFileBadItem = 166;     // 166
inline constexpr int kReadBackStalled = 167;        // 167
inline constexpr int kPortWriteFailed = 168;        // 168
inline constexpr int kFaultNumbered = 169;          // 169
inline constexpr int kFaultsClearPending = 170;     // 170
inline constexpr int kFaultsClearConfirmed = 171;   // 171

// The program update's own words, the command line's questions and files
// far too large: 200 to 214.
inline constexpr int kUpdateConfirm = 200;          // 200
inline constexpr int kUpdateLoading = 201;          // 201
inline constexpr int kUpdateCheckingProgram = 202;  // 202
inline constexpr int kTimeLeft = 203;               // 203
inline constexpr int kSecondsUnit = 204;            // 204
inline constexpr int kKeepIgnitionOn = 205;         // 205
inline constexpr int kEcuMayLackProgram = 206;      // 206
inline constexpr int kRunResetAgain = 207;          // 207
inline constexpr int kUpdateNotConfirmed = 208;     // 208
inline constexpr int kScratchNotWritable = 209;     // 209
inline constexpr int kQuestionNotAnswered = 210;    // 210
inline constexpr int kCylindersUnknown = 211;       // 211
inline constexpr int kCylindersKnown = 212;         // 212
inline constexpr int kConfirmingProgram = 213;      // 213
inline constexpr int kFileTooLarge = 214;           // 214

// Calibration files and defaults: 180 to 194.
inline constexpr int kNameNotUsable = 180;        // 180
inline constexpr int kNameRule = 181;             // 181
inline constexpr int kFolderNotCreated = 182;     // 182
inline constexpr int kFileNotWritten = 183;       // 183
inline constexpr int kFileNotFound = 184;         // 184
inline constexpr int kFileTooShort = 185;         // 185
inline constexpr int kNotANumber = 186;           // 186
inline constexpr int kNotAWord = 187;             // 187
inline constexpr int kNotAByte = 188;             // 188
inline constexpr int kNotACalibrationFile = 189;  // 189
inline constexpr int kNoLastPair = 190;           // 190
inline constexpr int kIndexOutside = 191;         // 191
inline constexpr int kUnknownCylinderMask = 192;  // 192
inline constexpr int kNothingWritten = 193;       // 193
inline constexpr int kLine = 194;                 // 194

// The road calibration's fit from the maps: 260 to 279.
inline constexpr int kRoadFitCaption = 260;     // 260
inline constexpr int kRoadFitSameRoad = 261;    // 261
inline constexpr int kRoadFitResult = 262;      // 262
inline constexpr int kRoadFitTake = 263;        // 263
inline constexpr int kRoadFitLimited = 264;     // 264
inline constexpr int kRoadFitDriveMore = 265;   // 265
inline constexpr int kRoadFitNoLine = 266;      // 266
inline constexpr int kRoadFitBadMapFile = 267;  // 267
inline constexpr int kRoadFitLine = 268;        // 268
inline constexpr int kRoadFitTorn = 269;        // 269
inline constexpr int kRoadFitBefore = 270;      // 270
inline constexpr int kRoadFitAfter = 271;       // 271

// The window's state for the fitter: 280 to 329.
// The ECU sent nothing during a page's opening: what to check, try again?
inline constexpr int kEcuSilent = 280;          // 280
inline constexpr int kLinkLostCheck = 281;      // 281
inline constexpr int kFaultsStillStored = 282;  // 282
inline constexpr int kChangedNotWritten = 283;  // 283
inline constexpr int kDiscardChanges = 284;     // 284
inline constexpr int kReplaceFile = 285;        // 285
inline constexpr int kStopRecording = 286;      // 286
inline constexpr int kRestoreAsk = 287;         // 287
inline constexpr int kWizardStep = 288;         // 288
inline constexpr int kRoadStepTaken = 289;      // 289
inline constexpr int kGraphHint = 290;          // 290
inline constexpr int kLanguageNextStart = 291;  // 291
// The units of the live values and their graphs.
inline constexpr int kUnitRpm = 292;      // 292
inline constexpr int kUnitMs = 293;       // 293
inline constexpr int kUnitMbar = 294;     // 294
inline constexpr int kUnitVolt = 295;     // 295
inline constexpr int kUnitCelsius = 296;  // 296
inline constexpr int kUnitPercent = 297;  // 297
// The injector flow test while it runs.
inline constexpr int kFlowTestRunning = 298;  // 298
inline constexpr int kFlowTestNotSent = 299;  // 299
inline constexpr int kGasFlowingFor = 300;    // 300
// Where a restore point's state came from, after those of kFirstReason.
inline constexpr int kFirstLaterReason = 301;  // 301 to 304

// Captions at the controls, written in Turkish in the design: 330 to 369.
// The manual sliders: the gain and offset captions and their ends.
inline constexpr int kGainSliderCaption = 330;    // 330
inline constexpr int kOffsetSliderCaption = 331;  // 331
inline constexpr int kLeanEnd = 332;              // 332
inline constexpr int kRichEnd = 333;              // 333
// Start and stop of detection and of the road map recording.
inline constexpr int kStartButton = 334;  // 334
inline constexpr int kStopButton = 335;   // 335
// The fault window's buttons.
inline constexpr int kClearFaultsButton = 336;  // 336
inline constexpr int kCloseFaultsButton = 337;  // 337
// The element test's gas injectors 1 to 8.
inline constexpr int kFirstGasInjector = 338;  // 338 to 345
inline constexpr int kCoolantCaption = 346;    // 346
// The ECU's cylinder outputs: 4, 6 and 8.
inline constexpr int kFourOutputs = 347;      // 347
inline constexpr int kSixOutputs = 348;       // 348
inline constexpr int kEightOutputs = 349;     // 349
inline constexpr int kNozzleCaption = 350;    // 350
inline constexpr int kPetrolTimeGraph = 351;  // 351
// The road page has no earlier map to load.
inline constexpr int kNoMapStored = 352;  // 352

// Job report: 370 to 389.
inline constexpr int kReportTitle = 370;         // 370
inline constexpr int kReportButton = 371;        // 371
inline constexpr int kReportVehicle = 372;       // 372
inline constexpr int kReportDate = 373;          // 373
inline constexpr int kReportToolVersion = 374;   // 374
inline constexpr int kReportEcuVersion = 375;    // 375
inline constexpr int kReportSettings = 376;      // 376
inline constexpr int kReportCalibration = 377;   // 377
inline constexpr int kReportRoadMaps = 378;      // 378
inline constexpr int kReportFaults = 379;        // 379
inline constexpr int kReportNone = 380;          // 380
inline constexpr int kReportLastWrite = 381;     // 381
inline constexpr int kReportVerified = 382;      // 382
inline constexpr int kReportNotVerified = 383;   // 383
inline constexpr int kReportRestorePoint = 384;  // 384
inline constexpr int kReportPage = 385;          // 385
inline constexpr int kReportOpenIt = 386;        // 386
inline constexpr int kReportNotWritten = 387;    // 387
inline constexpr int kReportBands = 388;         // 388
inline constexpr int kReportSource = 389;        // 389

// The simulated car's panel (shown under --simulate): 400 to 406.
inline constexpr int kSimulatedCar = 400;       // 400
inline constexpr int kSimElectricalLoad = 401;  // 401
inline constexpr int kSimIdle = 402;            // 402
inline constexpr int kSimDriveCycle = 403;      // 403
inline constexpr int kSimFuelSender = 404;      // 404
inline constexpr int kSimCablePlugged = 405;    // 405
inline constexpr int kSimRefusesGas = 406;      // 406
// The language's own name, as the language list shows it: 407.
inline constexpr int kLanguageOwnName = 407;  // 407

// Outputs, files going on after their last value, transfers finished before
// the tool ends: 220 to 239.
inline constexpr int kTextAfterLastValue = 220;    // 220
inline constexpr int kOutputFailed = 221;          // 221
inline constexpr int kOutputFolderUnusable = 222;  // 222
inline constexpr int kFinishingUpdate = 223;       // 223
inline constexpr int kStillFinishingUpdate = 224;  // 224
inline constexpr int kFinishingWrite = 225;        // 225
inline constexpr int kStillFinishingWrite = 226;   // 226

// Damaged road maps, bands beyond the car's trim, the injection test's exit:
// 420 to 429.
inline constexpr int kInjTestEndNotSent = 420;  // 420
inline constexpr int kRoadMapDamaged = 421;     // 421
inline constexpr int kReportMapDamaged = 422;   // 422
inline constexpr int kRoadFitBeyondTrim = 423;  // 423
inline constexpr int kRoadFitTrimWhy = 424;     // 424

// A test command that did not reach the ECU: 430 to 439.
inline constexpr int kTestCommandNotSent = 430;  // 430

}  // namespace msg
