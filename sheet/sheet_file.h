// The sheet's file. It is written as an unnamed file in the job's folder
// (O_TMPFILE; where the file system has none, under a temporary name),
// named and renamed over OGIVE.PDF only once complete and on disk, so a
// sheet that fails half way, or is killed, leaves an older OGIVE.PDF as it
// was and no half-written file behind. A temporary name a killed run left
// (no unnamed files) is removed when a later sheet in that folder succeeds.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

#include <cairo.h>

inline constexpr const char* kSheetFileName = "OGIVE.PDF";

class SheetFile {
 public:
  SheetFile() = default;
  ~SheetFile();  // an uncommitted file is removed
  SheetFile(const SheetFile&) = delete;
  SheetFile& operator=(const SheetFile&) = delete;

  // Creates the temporary file in the current folder. False with *error.
  bool create(std::string* error);

  // cairo's output stream: closure is the SheetFile. A failed write is
  // kept (see failed) and fails the stream, which stops cairo's output.
  static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length);

  bool failed() const { return write_errno_ != 0; }
  std::string failure() const;

  // Flushes, syncs and closes the file, then renames it to name. False with
  // *error, the temporary file removed.
  bool commit(const char* name, std::string* error);

 private:
  bool flush();
  bool give_name();
  void remove_stale_temporaries() const;
  void remove();

  int fd_ = -1;
  std::string temporary_;
  std::vector<unsigned char> buffer_;
  int write_errno_ = 0;
  timespec started_{};
};
