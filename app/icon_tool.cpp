// tranquo_icon OUTDIR NAME: writes the game's icon as OUTDIR/<N>x<N>/apps/NAME.png in the desktop's
// icon sizes (the build runs it; `cmake --install` copies the folders into the icon theme).

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/icon.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tranquo_icon OUTDIR NAME\n");
    return 2;
  }
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const std::filesystem::path dir =
        std::filesystem::path(argv[1]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string file = (dir / (std::string(argv[2]) + ".png")).string();
    if (ec || !app::PaintIcon(size).SavePNG(file)) {
      std::fprintf(stderr, "tranquo_icon: %s could not be written\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
