# Turns a PSF1 bitmap font with a Unicode table into the C++ array
# kFont8x16[256][16], indexed by CP437 code.
#
#   cmake -DINPUT=font.psfu -DOUTPUT=font_8x16.cpp -P embed_font.cmake
#
# The font's own glyph order is not CP437, so every code goes through its
# Unicode code point and the font's table; a code the font cannot show gets a
# blank glyph rather than a wrong one.

if(NOT DEFINED INPUT OR NOT DEFINED OUTPUT)
  message(FATAL_ERROR "embed_font.cmake needs -DINPUT=<psf file> -DOUTPUT=<cpp file>")
endif()

# The 256 CP437 characters as the screen shows them (the graphic forms of the
# control codes included), in Unicode. Code 0 and FF (no-break space) are blank.
set(CP437_UNICODE
  0000 263A 263B 2665 2666 2663 2660 2022 25D8 25CB 25D9 2642 2640 266A 266B 263C
  25BA 25C4 2195 203C 00B6 00A7 25AC 21A8 2191 2193 2192 2190 221F 2194 25B2 25BC
  0020 0021 0022 0023 0024 0025 0026 0027 0028 0029 002A 002B 002C 002D 002E 002F
  0030 0031 0032 0033 0034 0035 0036 0037 0038 0039 003A 003B 003C 003D 003E 003F
  0040 0041 0042 0043 0044 0045 0046 0047 0048 0049 004A 004B 004C 004D 004E 004F
  0050 0051 0052 0053 0054 0055 0056 0057 0058 0059 005A 005B 005C 005D 005E 005F
  0060 0061 0062 0063 0064 0065 0066 0067 0068 0069 006A 006B 006C 006D 006E 006F
  0070 0071 0072 0073 0074 0075 0076 0077 0078 0079 007A 007B 007C 007D 007E 2302
  00C7 00FC 00E9 00E2 00E4 00E0 00E5 00E7 00EA 00EB 00E8 00EF 00EE 00EC 00C4 00C5
  00C9 00E6 00C6 00F4 00F6 00F2 00FB 00F9 00FF 00D6 00DC 00A2 00A3 00A5 20A7 0192
  00E1 00ED 00F3 00FA 00F1 00D1 00AA 00BA 00BF 2310 00AC 00BD 00BC 00A1 00AB 00BB
  2591 2592 2593 2502 2524 2561 2562 2556 2555 2563 2551 2557 255D 255C 255B 2510
  2514 2534 252C 251C 2500 253C 255E 255F 255A 2554 2569 2566 2560 2550 256C 2567
  2568 2564 2565 2559 2558 2552 2553 256B 256A 2518 250C 2588 2584 258C 2590 2580
  03B1 00DF 0393 03C0 03A3 03C3 00B5 03C4 03A6 0398 03A9 03B4 221E 03C6 03B5 2229
  2261 00B1 2265 2264 2320 2321 00F7 2248 00B0 2219 00B7 221A 207F 00B2 25A0 00A0)

file(READ "${INPUT}" font_hex HEX)
string(TOUPPER "${font_hex}" font_hex)
string(LENGTH "${font_hex}" hex_length)

if(hex_length LESS 8)
  message(FATAL_ERROR "${INPUT}: too short for a PSF1 font")
endif()
string(SUBSTRING "${font_hex}" 0 4 magic)
string(SUBSTRING "${font_hex}" 4 2 mode_hex)
string(SUBSTRING "${font_hex}" 6 2 size_hex)
if(NOT magic STREQUAL "3604")
  message(FATAL_ERROR "${INPUT}: not a PSF1 font")
endif()
math(EXPR font_mode "0x${mode_hex}")
math(EXPR glyph_bytes "0x${size_hex}")
if(NOT glyph_bytes EQUAL 16)
  message(FATAL_ERROR "${INPUT}: glyphs are ${glyph_bytes} bytes, an 8x16 font is needed")
endif()
math(EXPR has_512 "${font_mode} & 1")
if(has_512)
  set(glyph_count 512)
else()
  set(glyph_count 256)
endif()
math(EXPR has_table "${font_mode} & 6")
if(has_table EQUAL 0)
  message(FATAL_ERROR "${INPUT}: the font has no Unicode table")
endif()

# Read the Unicode table: per glyph, 16-bit little-endian code points up to
# FFFF; FFFE starts combining sequences, which a single code never needs. The
# first glyph listed for a code point wins.
math(EXPR table_start "(4 + ${glyph_count} * ${glyph_bytes}) * 2")
set(glyph 0)
set(in_sequence FALSE)
set(pos ${table_start})
while(pos LESS hex_length AND glyph LESS glyph_count)
  string(SUBSTRING "${font_hex}" ${pos} 4 word)
  math(EXPR pos "${pos} + 4")
  string(SUBSTRING "${word}" 2 2 high)
  string(SUBSTRING "${word}" 0 2 low)
  set(code "${high}${low}")
  if(code STREQUAL "FFFF")
    math(EXPR glyph "${glyph} + 1")
    set(in_sequence FALSE)
  elseif(code STREQUAL "FFFE")
    set(in_sequence TRUE)
  elseif(NOT in_sequence AND NOT DEFINED glyph_of_${code})
    set(glyph_of_${code} ${glyph})
  endif()
endwhile()

set(blank_glyph "0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00")
set(body "")
set(cp437 0)
set(missing "")
foreach(code IN LISTS CP437_UNICODE)
  set(glyph_text "${blank_glyph}")
  if(NOT code STREQUAL "0000" AND DEFINED glyph_of_${code})
    math(EXPR start "(4 + ${glyph_of_${code}} * 16) * 2")
    string(SUBSTRING "${font_hex}" ${start} 32 bits)
    string(REGEX REPLACE "(..)" "0x\\1," glyph_text "${bits}")
    string(REGEX REPLACE ",$" "" glyph_text "${glyph_text}")
  elseif(NOT code STREQUAL "0000")
    list(APPEND missing ${code})
  endif()
  math(EXPR code_hex "${cp437}" OUTPUT_FORMAT HEXADECIMAL)
  string(APPEND body "    {${glyph_text}},  // ${code_hex}: U+${code}\n")
  math(EXPR cp437 "${cp437} + 1")
endforeach()

list(LENGTH CP437_UNICODE table_length)
if(NOT table_length EQUAL 256)
  message(FATAL_ERROR "embed_font.cmake: the CP437 table has ${table_length} entries")
endif()

get_filename_component(font_name "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
"// Generated from ${font_name} by platform/font/embed_font.cmake; do not edit.
// Unicode code points the font lacks (blank here): ${missing}
#include \"platform/font/font_8x16.h\"

const unsigned char kFont8x16[256][16] = {
${body}};
")
