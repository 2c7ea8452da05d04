// The decode floor of start-up: decoding the two stage pictures with libjpeg into RGB rows,
// the least any start-up must do. Prints the median of N runs in milliseconds.
// Usage: decode_floor A1.jpg A2.jpg [N]
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <jpeglib.h>

namespace {

// Times how long libjpeg takes to turn two in-memory JPEGs into RGB rows. Both files are read
// before the clock starts, so disk time stays out of the figure. Each run decodes the pair one
// after the other into buffers that are kept between runs, so later runs reuse the memory the
// first one claimed.
std::vector<unsigned char> ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned long Decode(const std::vector<unsigned char>& data, std::vector<unsigned char>& pixels) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr err{};
  // Must be set before jpeg_create_decompress, which reports its own errors through it; the
  // standard handler prints the message and ends the process on a fatal error.
  info.err = jpeg_std_error(&err);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data.data(), data.size());
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const size_t stride = size_t{info.output_width} * 3;
  pixels.resize(stride * info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels.data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  const unsigned long n = info.output_width * info.output_height;
  jpeg_destroy_decompress(&info);
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: decode_floor A1.jpg A2.jpg [N]\n");
    return 2;
  }
  const int n = argc > 3 ? std::atoi(argv[3]) : 21;
  const auto a1 = ReadAll(argv[1]), a2 = ReadAll(argv[2]);
  std::vector<unsigned char> p1, p2;
  std::vector<double> ms;
  unsigned long sum = 0;
  for (int i = 0; i < n; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    sum += Decode(a1, p1) + Decode(a2, p2);
    const auto t1 = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  // With the default 21 runs this is index 10, the middle of the sorted times.
  std::printf("%.2f\n", ms[ms.size() / 2]);
  return sum == 0;
}
