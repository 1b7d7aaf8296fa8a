#include "sheet/shop_sheet.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <cairo-pdf.h>

#include "app/program.h"
#include "app/start_up_failure.h"
#include "base/records.h"
#include "machining/pass_steps.h"
#include "os/exit_guard.h"
#include "platform/crt.h"
#include "sheet/job_aside.h"
#include "sheet/paper.h"
#include "sheet/pass_table.h"
#include "sheet/preview_sink.h"
#include "sheet/sheet_date.h"
#include "sheet/sheet_file.h"
#include "sheet/sheet_fonts.h"
#include "sheet/sheet_layout.h"
#include "sheet/sheet_libraries.h"
#include "sheet/sheet_page.h"
#include "sheet/sheet_text.h"
#include "sheet/template_pages.h"
#include "view/view_setup.h"

#ifndef OGIVE_VERSION
#error "the build defines OGIVE_VERSION"
#endif

namespace {

// The job's title: the first line of free text that holds anything.
void take_title(const JobLine& line, void* context) {
  std::string& title = *static_cast<std::string*>(context);
  if (title.empty() && line.role == JobLineRole::kFreeText) title = line.text;
}

std::string current_folder() {
  std::string folder(4096, '\0');
  while (getcwd(folder.data(), folder.size()) == nullptr) {
    if (errno != ERANGE) return ".";
    folder.resize(folder.size() * 2);
  }
  folder.resize(std::strlen(folder.c_str()));
  return folder;
}

// A sheet that cannot be made: the reason on standard error, the failure as
// the run words its own, status 1. Nothing was written to OGIVE.PDF.
int sheet_failure(const std::string& reason) {
  std::fprintf(stderr, "ogive: %s: %s\n", kSheetFileName, reason.c_str());
  crt_printf("FAILED TO WRITE SHEET FILE: %s\n", kSheetFileName);
  notify_failure("FAILED TO WRITE SHEET FILE: %s\n%s", kSheetFileName, reason.c_str());
  crt_fcloseall();
  return 1;
}

struct Surface {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  ~Surface() {
    if (cr != nullptr) cairo_destroy(cr);
    if (surface != nullptr) cairo_surface_destroy(surface);
  }
};

}  // namespace

int write_shop_sheet(const std::string& unit) {
  // Ctrl-C, a hang-up or a termination request (noted by the exit guard,
  // which main installed) stop the sheet between two pages: the temporary
  // file is removed and an older sheet stays.
  // Without its libraries no sheet can be made, whatever the job: they are
  // loaded before anything is read or written.
  std::string error;
  if (!load_sheet_libraries(&error)) return sheet_failure(error);
  std::string title;
  if (const int status = read_checked_job(take_title, &title); status != 0) return status;
  frame_view();
  const int64_t passes = count_passes(job_params.dxd, job_params.oglength);

  Paper paper;
  if (!system_paper(&paper, &error)) return sheet_failure(error);
  const SheetLayout layout = sheet_layout(paper.width, paper.height);
  if (!layout.fits) return sheet_failure("the paper \"" + paper.name + "\" is too small for the sheet");
  TemplatePlan plan;
  if (!unit.empty() && !plan_template(layout, unit, &plan, &error)) return sheet_failure(error);
  SheetDate date;
  if (!sheet_date(&date, &error)) return sheet_failure(error);
  SheetFonts fonts;
  if (!load_sheet_fonts(&fonts, &error)) return sheet_failure(error);
  const SheetHeader header{title.empty() ? std::string("(OGIVE.DAT has no title line)") : printable_text(title),
                           printable_text(current_folder()), date.day};

  SheetFile file;
  if (!file.create(&error)) {
    release_sheet_fonts(&fonts);
    return sheet_failure(error);
  }
  int64_t rows = 0;
  bool stopped = false;
  cairo_status_t status = CAIRO_STATUS_SUCCESS;
  {
    Surface pdf;
    pdf.surface = cairo_pdf_surface_create_for_stream(SheetFile::write, &file, paper.width, paper.height);
    cairo_pdf_surface_set_metadata(pdf.surface, CAIRO_PDF_METADATA_TITLE, ("Shop sheet: " + header.title).c_str());
    cairo_pdf_surface_set_metadata(pdf.surface, CAIRO_PDF_METADATA_CREATOR, "ogive " OGIVE_VERSION);
    cairo_pdf_surface_set_metadata(pdf.surface, CAIRO_PDF_METADATA_CREATE_DATE, date.instant.c_str());
    pdf.cr = cairo_create(pdf.surface);
    SheetPages pages{pdf.cr, &layout, &fonts, &header};
    pages.page_count = table_page_count(layout, passes) + (unit.empty() ? 0 : plan.pages());
    begin_page(pages);
    if (!pages.stopped) {
      draw_preview(pdf.cr, layout.preview, fonts);
      draw_job_aside(pages, passes);
    }
    rows = draw_pass_table(pages);
    if (!unit.empty()) draw_template_pages(pages, plan);
    stopped = pages.stopped || exit_requested();
    status = cairo_status(pdf.cr);
    cairo_destroy(pdf.cr);
    pdf.cr = nullptr;
    cairo_surface_finish(pdf.surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(pdf.surface);
  }
  release_sheet_fonts(&fonts);
  if (file.failed()) return sheet_failure(file.failure());
  if (stopped && exit_requested()) return sheet_failure("interrupted");
  if (status != CAIRO_STATUS_SUCCESS) return sheet_failure(cairo_status_to_string(status));
  // The page count was worked out from the number of passes: a schedule
  // that made another number of rows would leave the pages misnumbered.
  if (rows != passes) return sheet_failure("the schedule made another number of rows than counted");
  if (!file.commit(kSheetFileName, &error)) return sheet_failure(error);
  crt_printf("sheet written to: %s\n", kSheetFileName);
  crt_fcloseall();
  return 0;
}
