// shown_text: outside text (a path, an option, a job or script line) as a
// message shows it. A message goes to a terminal, and a control character
// in it would be acted on there (a title set, colours changed, the screen
// cleared) instead of read, so every one is written as an escape:
//
//   C0 controls (0x00-0x1f) and DEL   \xNN, CR as \r
//   C1 controls as raw bytes          \xNN (0x80-0x9f where no UTF-8
//                                     sequence holds them)
//   C1 controls as UTF-8              \uNNNN (U+0080-U+009F)
//
// Everything else, valid UTF-8 or not, stays as it is.
#pragma once

#include <string>
#include <string_view>

std::string escape_controls(std::string_view text);

// The same between double quotes, as the findings of `ogive --check` show it.
std::string quoted_text(std::string_view text);

// The same for text from the environment or a file, which may be of any
// length: past most_bytes it is cut (never inside a UTF-8 sequence) and
// marked, `"aaaa"… (1048576 bytes)`, so that a message stays a line.
constexpr size_t kQuotedExcerptBytes = 64;
std::string quoted_excerpt(std::string_view text, size_t most_bytes = kQuotedExcerptBytes);
