// The colours of the preview by what they show: indices 0 to 15 of the
// palette that setup_view loads. Several roles share an index.
#pragma once

#include <cstdint>

constexpr int16_t kBackgroundColour = 0;  // the screen, the menu box, the label boxes
constexpr int16_t kFrameColour = 15;      // the frame, the centre line, the ogive outline
constexpr int16_t kReadoutColour = 15;    // the coordinate readout
constexpr int16_t kStockColour = 12;      // the stock lines and the end face
constexpr int16_t kToolColour = 14;       // the tool at every pass
constexpr int16_t kLabelColour = 2;       // the scene labels
constexpr int16_t kMenuTextColour = 6;    // the overlay menu's lines
