// Choices made on the command line that the platform layer acts on.
#pragma once

namespace marovane {

struct Options {
  int scale = 0;  // window scale factor 1..4; 0 = chosen automatically
};

}  // namespace marovane
