// libjpeg decoding with an error manager that jumps back instead of exiting.
#include "gfx/jpeg_file.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace marovane {

namespace {

struct ReturningError {
  jpeg_error_mgr base;
  std::jmp_buf back;
};

[[noreturn]] void JumpBack(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ReturningError*>(info->err)->back, 1);
}

// Corrupt-data warnings are not worth a message, but data that ends before the picture does
// (the file, or the coded segment at a marker) is an error: libjpeg would fill the rest with
// grey, and a few hundred bytes that claim a huge picture would cost seconds of decoding.
void OnMessage(j_common_ptr info, int level) {
  const int code = info->err->msg_code;
  if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) JumpBack(info);
}

constexpr JDIMENSION kMaxSide = 16384;
// Sixteen times the largest picture of the game; a claim beyond it is refused before any
// memory is taken.
constexpr uint64_t kMaxArea = 4096 * 4096;

// Everything that lives across setjmp is kept outside the function that calls it.
struct Job {
  jpeg_decompress_struct info{};
  ReturningError err{};
  std::vector<uint8_t> row;
};

bool Run(Job& job, std::span<const uint8_t> data, Bitmap& out) {
  jpeg_decompress_struct& info = job.info;
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxSide ||
      info.image_height > kMaxSide ||
      uint64_t{info.image_width} * info.image_height > kMaxArea)
    return false;
  info.out_color_space = JCS_RGB;
  info.scale_num = info.scale_denom = 1;
  jpeg_start_decompress(&info);
  if (info.output_components != 3) return false;
  out.SetSize(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  job.row.resize(static_cast<size_t>(info.output_width) * 3);
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    JSAMPROW rows[1] = {job.row.data()};
    if (jpeg_read_scanlines(&info, rows, 1) != 1) return false;
    uint32_t* dst = out.Row(y);
    for (JDIMENSION x = 0; x < info.output_width; ++x) {
      const uint8_t* p = job.row.data() + 3 * x;
      dst[x] = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
  }
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

bool DecodeJpeg(std::span<const uint8_t> data, Bitmap& out) {
  out.Release();
  if (data.empty()) return false;
  Job job;
  job.info.err = jpeg_std_error(&job.err.base);
  job.err.base.error_exit = JumpBack;
  job.err.base.emit_message = OnMessage;
  jpeg_create_decompress(&job.info);
  bool ok = false;
  if (setjmp(job.err.back) == 0) ok = Run(job, data, out);
  jpeg_destroy_decompress(&job.info);
  if (!ok) out.Release();
  return ok;
}

}  // namespace marovane
