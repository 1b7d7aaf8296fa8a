// scan_codes: the PC keyboard's scan codes for keys without a character.
//
// The console gives such a key as two codes: 0, then the scan code. Every
// host that reads a real keyboard (the window, the terminal) sends these.
#pragma once

constexpr int kScanF1 = 0x3B;  // F1 to F10 follow one another
constexpr int kScanF10 = 0x44;
constexpr int kScanF11 = 0x85;
constexpr int kScanF12 = 0x86;
constexpr int kScanHome = 0x47;
constexpr int kScanUp = 0x48;
constexpr int kScanPageUp = 0x49;
constexpr int kScanLeft = 0x4B;
constexpr int kScanRight = 0x4D;
constexpr int kScanEnd = 0x4F;
constexpr int kScanDown = 0x50;
constexpr int kScanPageDown = 0x51;
constexpr int kScanInsert = 0x52;
constexpr int kScanDelete = 0x53;
constexpr int kScanAltBackspace = 0x0E;
